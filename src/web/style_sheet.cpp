#include "web/style_sheet.h"

namespace tipsmith::web {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// Line height 1 and no gaps between cells, so that box-drawing characters
// of neighbouring rows and columns join. Blinking hides the characters' fill
// and keeps the background, as the screen does; the cell's color stays its
// foreground throughout. Printing keeps the colours (they
// are the help's content) and starts every topic window on a page of its
// own; the index prints as a plain list.
constexpr std::string_view kFixed = R"(html{background:#000000;color:#AAAAAA}
body{margin:1em;font-family:"DejaVu Sans Mono","Liberation Mono","Cascadia Mono",Consolas,"Courier New",monospace}
pre.screen{font-family:inherit;font-size:16px;line-height:1;margin:0 auto;width:max-content;white-space:pre;font-variant-ligatures:none}
pre.screen a{color:inherit;text-decoration:underline}
pre.screen a:focus{outline:2px solid #FFFF55}
body.index{font-size:16px;line-height:1.4;max-width:60em}
body.index a{color:#55FFFF}
body.index h1{font-size:1.5em;color:#FFFFFF}
body.index input{font:inherit;width:100%;box-sizing:border-box;padding:.3em;margin-bottom:.5em}
body.index .hits{color:#FFFF55;margin-left:.5em}
body.index li[hidden]{display:none}
@keyframes blink{50%{-webkit-text-fill-color:transparent}}
@media (prefers-reduced-motion:reduce){pre.screen span{animation:none!important}}
@media print{html,body{background:#FFFFFF;color:#000000}
pre.screen{font-size:9pt;break-before:page;-webkit-print-color-adjust:exact;print-color-adjust:exact}
pre.screen a{text-decoration:none}
body.index input,body.index #count,body.index .hits{display:none}
body.index a{color:#000000}}
)";

}  // namespace

std::string attribute_class(std::uint8_t attribute) {
    return {'a', kHex[attribute >> 4], kHex[attribute & 0x0F]};
}

std::string style_sheet() {
    std::string css(kFixed);
    // Bits 0-3 foreground, 4-6 background, 7 blink.
    for (int a = 0; a < 256; ++a) {
        css += '.';
        css += attribute_class(static_cast<std::uint8_t>(a));
        css += "{color:";
        css += kVgaColours[a & 0x0F];
        css += ";background-color:";
        css += kVgaColours[(a >> 4) & 0x07];
        if (a & 0x80) css += ";animation:blink 1s step-end infinite";
        css += "}\n";
    }
    return css;
}

}  // namespace tipsmith::web
