#pragma once
// A screen's keys as one table: rows of {mode, key, action, legend}. The
// screen asks the table what a key does in its mode (one lookup), and the
// legend painter draws the mode's function-key legends from the same rows,
// so that a legend is lit exactly when its key acts in the mode shown (a
// row may act with its legend greyed, and says so).
//
// Modes are an enum of the screen; a screen with one mode has an enum of
// one value. A key without a row in a mode is ignored in it, unless the
// screen gives such keys a meaning of its own (the cell editor types them).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/console/console.h"
#include "screen_kit/fkey_panel.h"

namespace tipsmith {

template <class Mode>
class ScreenKeys {
  public:
    using Action = std::function<void()>;
    // A legend as PLACEFK shows it (see fkey_legend), made when it is
    // painted so that it can follow the screen's state (a toggle's two
    // titles). Empty for a key without a legend.
    using Legend = std::function<std::string()>;

    struct Row {
        Row(Mode m, int k, Action a, Legend l = Legend(), bool quiet = false)
            : mode(m), key(k), action(std::move(a)), legend(std::move(l)), greyed(quiet) {}

        Mode mode;
        int key;
        Action action;
        // The legend while the key acts in this mode; empty: the key's
        // first legend in the table.
        Legend legend;
        // A key that acts while its legend stays greyed: a quiet extra the
        // mode's panel does not offer (F7 in the colour editor's grid).
        bool greyed;
    };

    // How a key's legend stands in a mode.
    struct Shown {
        std::string legend;
        bool lit = false;
    };

    ScreenKeys() = default;
    explicit ScreenKeys(std::vector<Row> rows) : rows_(std::move(rows)) {}

    // The row of `key` in `mode`; nullptr when the key is ignored there.
    const Row* find(Mode mode, int key) const {
        for (const Row& r : rows_)
            if (r.mode == mode && r.key == key) return &r;
        return nullptr;
    }

    // Acts on `key` in `mode`; false when it has no row there.
    bool act(Mode mode, int key) const {
        const Row* r = find(mode, key);
        if (r == nullptr) return false;
        r->action();
        return true;
    }

    const std::vector<Row>& rows() const { return rows_; }

    // The keys that have a legend, in the order of their first such row
    // (the order they are painted in).
    std::vector<int> legend_keys() const {
        std::vector<int> keys;
        for (const Row& r : rows_) {
            if (!r.legend) continue;
            bool seen = false;
            for (int k : keys) seen = seen || k == r.key;
            if (!seen) keys.push_back(r.key);
        }
        return keys;
    }

    // `key`'s legend in `mode`: lit when the key acts there (unless its row
    // keeps it greyed), greyed (the key's first legend) otherwise.
    Shown shown(Mode mode, int key) const {
        const Row* r = find(mode, key);
        const bool lit = r != nullptr && !r->greyed;
        if (r != nullptr && r->legend) return {r->legend(), lit};
        for (const Row& any : rows_)
            if (any.key == key && any.legend) return {any.legend(), lit};
        return {"", lit};
    }

  private:
    std::vector<Row> rows_;
};

// The legend painter: every legend of the table as it stands in `mode`.
// A greyed legend is put in place first, so that it reads as the mode
// names it whatever stood there before.
template <class Mode>
void paint_legends(Console& con, const ScreenKeys<Mode>& table, Mode mode) {
    for (int key : table.legend_keys()) {
        const auto shown = table.shown(mode, key);
        PLACEFK(con, shown.legend, false);
        if (!shown.lit) PLACEFK(con, shown.legend, true);
    }
}

}  // namespace tipsmith
