#!/usr/bin/python3
"""The pages of `tipsmith html` in headless Chromium: the index and its
search, page titles, the computed colours of chosen cells, the glyphs of
the control codes and of box drawing, the links between pages, and names
with markup characters shown as text. One browser session for every check.

usage: browser_test.py TIPSMITH
"""
import base64
import glob
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ET

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

TIPSMITH = None
DEF_ATTR = 0x7E


def line(text, runs=()):
    """A HELP.TXT line: 72 columns of text, 6 of print codes, the hue code
    of the (attribute, count) runs."""
    hue = b"".join(bytes([a, n + 32]) for a, n in runs)
    return text.ljust(72) + b" " * 6 + hue


def heading(name):
    return b"#$$" + name


GLYPH_BYTES = [b for b in range(1, 32) if b not in (10, 13, 26)] + [127]
MARKUP_NAME = b'<b>Tag</b> & "q"'
TOPICS = [b"Colours", b"Search words", MARKUP_NAME, b"../etc/passwd", b"Zebra", b"Zebra"]
TEXT = [
    heading(b"Colours"),
    line(b"Red on blue BLINK", [(0x14, 12), (0x9E, 5)]),
    line(bytes(GLYPH_BYTES)),
    line(b"\xda\xc4\xc4\xbf \xc9\xcd\xcd\xbb"),
    line(b"See also: search WORDS, Nowhere, Zebra"),
    heading(b"Search words"),
    line(b"needle Needle haystack"),
    heading(MARKUP_NAME),
    line(b"<script>document.title='owned'</script> needle"),
    heading(b"../etc/passwd"),
    line(b"path"),
    heading(b"Zebra"),
    line(b"first zebra"),
    heading(b"Zebra"),
    line(b"second zebra"),
]

VGA = ["#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
       "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"]


def rgb(attr, part):
    """The CSS computed form of an attribute's foreground or background."""
    v = VGA[attr & 0x0F] if part == "fg" else VGA[(attr >> 4) & 0x07]
    return "rgb(%d, %d, %d)" % (int(v[1:3], 16), int(v[3:5], 16), int(v[5:7], 16))


# [character, color, background-color, animation-name] of the cell at (row,
# col) of the window, both from 0: the element that holds the character.
CELL_JS = """
var row = arguments[0], col = arguments[1];
var pre = document.querySelector("pre.screen");
var walk = document.createTreeWalker(pre, NodeFilter.SHOW_TEXT);
var r = 0, c = 0, node;
while ((node = walk.nextNode())) {
  var t = node.data;
  for (var i = 0; i < t.length; i++) {
    if (t[i] == "\\n") { r++; c = 0; continue; }
    if (r == row && c == col) {
      var s = getComputedStyle(node.parentElement);
      return [t[i], s.color, s.backgroundColor, s.animationName];
    }
    c++;
  }
}
return null;
"""

ROW_JS = "return document.querySelector('pre.screen').textContent.split('\\n')[arguments[0]];"


class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="ts_web_browser")
        d = cls.tmp.name
        with open(os.path.join(d, "HELP.TXT"), "wb") as f:
            f.write(b"".join(l + b"\r\n" for l in TEXT))
        for args in (["compile"], ["html", "--title=Browser <test>"]):
            run = subprocess.run([TIPSMITH] + args + ["PATH=" + d + "/"], capture_output=True)
            if run.returncode != 0:
                raise AssertionError(f"tipsmith {args[0]}: {run.stderr.decode()}")
        cls.site = os.path.join(d, "html")
        opts = webdriver.ChromeOptions()
        opts.binary_location = "/usr/bin/chromium"
        for a in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"):
            opts.add_argument(a)
        cls.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=opts)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.tmp.cleanup()

    def open(self, name):
        self.driver.get("file://" + os.path.join(self.site, name))

    def open_index(self):
        self.open("index.html")
        return self.driver.find_elements(By.CSS_SELECTOR, "#topics li")

    def open_topic(self, position):
        self.open_index()
        link = self.driver.find_elements(By.CSS_SELECTOR, "#topics li a")[position]
        link.click()

    def cell(self, row, col):
        return self.driver.execute_script(CELL_JS, row, col)

    def test_every_page_is_well_formed(self):
        pages = glob.glob(os.path.join(self.site, "*.html"))
        self.assertEqual(len(pages), len(TOPICS) + 1)
        for page in pages:
            ET.parse(page)

    def test_the_index_lists_every_topic_in_order_and_its_search_narrows_the_list(self):
        items = self.open_index()
        self.assertEqual(self.driver.title, "Browser <test>")
        names = [i.find_element(By.TAG_NAME, "a").text for i in items]
        self.assertEqual(names, [t.decode("cp437") for t in TOPICS])
        box = self.driver.find_element(By.CSS_SELECTOR, "input[type=search]")
        cases = [
            ("NEEDLE", [("Search words", "2 hits"), (MARKUP_NAME.decode(), "1 hit")]),
            ("<b>", [(MARKUP_NAME.decode(), "1 hit")]),
            ("zebra", [("Colours", "1 hit"), ("Zebra", "2 hits"), ("Zebra", "2 hits")]),
            ("no such words", []),
            ("", [(t.decode("cp437"), "") for t in TOPICS]),
        ]
        for typed, expected in cases:
            # Typing, not setting the value: the list follows input events.
            box.send_keys(Keys.CONTROL + "a", Keys.DELETE)
            if typed:
                box.send_keys(typed)
            shown = [(i.find_element(By.TAG_NAME, "a").text,
                      i.find_element(By.CLASS_NAME, "hits").text)
                     for i in items if i.is_displayed()]
            self.assertEqual(shown, expected, typed)

    def test_cells_have_the_colours_of_their_attributes(self):
        self.open_topic(0)
        self.assertEqual(self.driver.title, "Colours")
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-reduced-motion", "value": "reduce"}]})
        # (row, col, character, attribute): frame, title, the line's runs.
        cases = [
            (0, 0, "\u2554", 0x71),
            (1, 2, "C", 0x3F),
            (1, 66, "1", 0x71),
            (3, 2, "R", 0x14),
            (3, 13, " ", 0x14),
            (3, 14, "B", 0x9E),
            (3, 19, " ", DEF_ATTR),
            (3, 74, " ", 0x71),
            (3, 75, "\u2593", 0x71),
        ]
        for row, col, ch, attr in cases:
            got = self.cell(row, col)
            self.assertEqual(got[:3], [ch, rgb(attr, "fg"), rgb(attr, "bg")], (row, col))
        self.assertEqual(self.cell(3, 14)[3], "none", "no blinking for reduced motion")
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
        # Blinking: the character's fill comes and goes, its colours stay
        # those of the attribute through both halves of the second.
        for _ in range(4):
            self.assertEqual(self.cell(3, 14), ["B", rgb(0x9E, "fg"), rgb(0x9E, "bg"), "blink"])
            time.sleep(0.25)
        self.assertEqual(self.cell(3, 2)[3], "none")

    def test_control_code_and_box_drawing_glyphs_are_their_unicode_characters(self):
        self.open_topic(0)
        # Python's code page 437 gives control characters for 1-31 and 127:
        # the screen shows the PC glyphs.
        pc = {1: "\u263a", 2: "\u263b", 3: "\u2665", 4: "\u2666", 5: "\u2663", 6: "\u2660",
              7: "\u2022", 8: "\u25d8", 9: "\u25cb", 11: "\u2642", 12: "\u2640", 14: "\u266b",
              15: "\u263c", 16: "\u25ba", 17: "\u25c4", 18: "\u2195", 19: "\u203c", 20: "\u00b6",
              21: "\u00a7", 22: "\u25ac", 23: "\u21a8", 24: "\u2191", 25: "\u2193", 27: "\u2190",
              28: "\u221f", 29: "\u2194", 30: "\u25b2", 31: "\u25bc", 127: "\u2302"}
        glyphs = "".join(pc[b] for b in GLYPH_BYTES)
        self.assertEqual(self.driver.execute_script(ROW_JS, 4)[2:2 + len(glyphs)], glyphs)
        self.assertEqual(self.driver.execute_script(ROW_JS, 5)[2:11], "┌──┐ ╔══╗")
        self.assertEqual(self.driver.execute_script(ROW_JS, 0)[:3], "╔══")

    def test_pages_link_to_the_previous_and_next_topic_and_the_index(self):
        self.open_topic(0)
        self.driver.find_element(By.CSS_SELECTOR, "a[rel=next]").click()
        self.assertEqual(self.driver.title, "Search words")
        self.driver.find_element(By.CSS_SELECTOR, "a[rel=next]").click()
        self.assertEqual(self.driver.title, MARKUP_NAME.decode())
        self.driver.find_element(By.CSS_SELECTOR, "a[rel=prev]").click()
        self.assertEqual(self.driver.title, "Search words")
        self.driver.find_element(By.CSS_SELECTOR, "a[rel=index]").click()
        self.assertEqual(self.driver.title, "Browser <test>")
        self.open_topic(len(TOPICS) - 1)
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "a[rel=next]"), [])
        self.assertIn("Help Topic   6 of   6", self.driver.execute_script(ROW_JS, 1))
        self.assertIn("second zebra", self.driver.execute_script(ROW_JS, 3))
        self.driver.find_element(By.CSS_SELECTOR, "a[rel=prev]").click()
        self.assertIn("first zebra", self.driver.execute_script(ROW_JS, 3))

    def test_see_also_items_open_the_named_topics_page(self):
        for text, title, row3 in (("search WORDS", "Search words", "needle"),
                                  ("Zebra", "Zebra", "first zebra")):
            self.open_topic(0)
            links = self.driver.find_elements(By.CSS_SELECTOR, "pre.screen a:not([rel])")
            self.assertEqual([a.text for a in links], ["search WORDS", "Zebra"])
            self.driver.find_element(By.LINK_TEXT, text).click()
            self.assertEqual(self.driver.title, title)
            self.assertIn(row3, self.driver.execute_script(ROW_JS, 3))

    def test_printing_a_topic_gives_it_one_page_in_its_colours(self):
        self.open_topic(0)
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        self.assertEqual(self.cell(3, 2)[:3], ["R", rgb(0x14, "fg"), rgb(0x14, "bg")])
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
        pdf = base64.b64decode(self.driver.execute_cdp_cmd(
            "Page.printToPDF", {"printBackground": True})["data"])
        self.assertEqual(len(re.findall(rb"/Type\s*/Page\b(?!s)", pdf)), 1)

    def test_names_and_text_with_markup_characters_are_shown_as_text(self):
        for position, name in ((2, MARKUP_NAME.decode()), (3, "../etc/passwd")):
            self.open_topic(position)
            self.assertEqual(self.driver.title, name)
            self.assertEqual(self.driver.execute_script(ROW_JS, 1)[2:2 + len(name)], name)
        self.open_topic(2)
        self.assertEqual(self.driver.find_elements(By.TAG_NAME, "script"), [])
        self.assertEqual(self.driver.find_elements(By.TAG_NAME, "b"), [])
        self.assertTrue(self.driver.execute_script(ROW_JS, 3)[2:].startswith(
            "<script>document.title='owned'</script>"))


if __name__ == "__main__":
    TIPSMITH = sys.argv.pop(1)
    unittest.main()
