#pragma once
// Cell strings (the character of a cell, then its attribute byte) taken
// apart and put together two bytes at a time. Unlike PUSHATTR and its kin,
// these keep every byte: a character 0 or an attribute 0 is carried like any
// other, since a help line may hold both.
#include <span>
#include <string>
#include <string_view>

namespace tipsmith {

// The characters of `cells` into `out`, one per cell; a last odd byte counts
// as a character.
void pull_characters(std::string_view cells, std::string& out);
std::string characters(std::string_view cells);

// The attribute bytes of the whole cells of `cells` into `out`.
void pull_attributes(std::string_view cells, std::string& out);
std::string attributes(std::string_view cells);

// Cell i of `out` made of chars[i] and attrs[i], for as many cells as `out`,
// `chars` and `attrs` all reach.
void weave_cells(std::span<char> out, std::string_view chars, std::string_view attrs);

// Character i of `cells` becomes text[i], for as many cells as both reach;
// the attributes stay.
void put_characters(std::string& cells, std::string_view text);
// Attribute i of `cells` becomes attrs[i], for as many whole cells as both
// reach; the characters stay.
void put_attributes(std::string& cells, std::string_view attrs);

// Every attribute of `cells` becomes `attr`.
void fill_attributes(std::string& cells, char attr);
// Every character of `cells` becomes a blank.
void blank_characters(std::string& cells);
// `n` blank cells in `attr`.
std::string blank_cells(int n, char attr);

// Every attribute of the whole cells of `cells` that equals `from` becomes
// `to`; the characters stay, whatever they are.
void recolour(std::span<char> cells, char from, char to);

}  // namespace tipsmith
