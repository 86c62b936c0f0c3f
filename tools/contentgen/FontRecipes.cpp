// Bitmap fonts from content/recipes/fonts.txt:
//
//   atlas  font  face-file  size  fill  outline
//
// Writes "<font>.xml" and puts the glyph page into the atlas as sub-image
// "<font>.png", which is where the engine looks for a font's image. With
// fill and outline "-" the page is plain coverage (the atlas is grey and the
// text takes the colour it is drawn with); with colours it is a coloured
// page whose glyphs carry an outline two pixels wide.
//
//   icon  font  code  shape
//
// draws a picture in place of the character code (hexadecimal) of a font,
// in the font's colours: the game writes these codes after numbers to show
// what they count. Shapes: star, coin, heart, bolt, gem.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "Canvas.h"
#include "ContentBuilder.h"
#include "FontMaker.h"

namespace ContentGen {

namespace {

const int OUTLINE = 2;
const float PI = 3.14159265f;

struct Icon {
    uint32_t code;
    std::string shape;
};

// One icon as coverage in a w x h cell; false for an unknown shape.
bool DrawIcon(const std::string& shape, int w, int h, std::vector<uint8_t>& coverage)
{
    Canvas c(w, h);
    const Colour ink{255, 255, 255, 255};
    float cx = w * 0.5f, cy = h * 0.55f, r = h * 0.32f;
    std::vector<float> points;
    if (shape == "star") {
        for (int i = 0; i < 10; ++i) {
            float a = -PI / 2 + i * PI / 5, k = i % 2 ? r * 0.45f : r;
            points.insert(points.end(), {cx + k * std::cos(a), cy + k * std::sin(a)});
        }
        c.FillPolygon(points, ink);
    } else if (shape == "coin") {
        c.StrokeRoundRect(cx - r, cy - r, cx + r, cy + r, r, std::max(1.5f, r * 0.3f), ink);
        c.FillDisc(cx, cy, r * 0.35f, ink);
    } else if (shape == "heart") {
        float d = r * 0.5f;
        c.FillDisc(cx - d, cy - d * 0.6f, d * 1.05f, ink);
        c.FillDisc(cx + d, cy - d * 0.6f, d * 1.05f, ink);
        c.FillPolygon({cx - r * 1.02f, cy - d * 0.3f, cx + r * 1.02f, cy - d * 0.3f, cx, cy + r}, ink);
    } else if (shape == "bolt") {
        c.FillPolygon({cx + r * 0.3f, cy - r, cx - r * 0.6f, cy + r * 0.15f, cx - r * 0.05f, cy + r * 0.15f,
                       cx - r * 0.3f, cy + r, cx + r * 0.6f, cy - r * 0.15f, cx + r * 0.05f, cy - r * 0.15f},
                      ink);
    } else if (shape == "gem") {
        c.FillPolygon({cx - r * 0.5f, cy - r * 0.7f, cx + r * 0.5f, cy - r * 0.7f, cx + r, cy - r * 0.15f, cx, cy + r,
                       cx - r, cy - r * 0.15f},
                      ink);
    } else {
        return false;
    }
    coverage.clear();
    for (size_t i = 3; i < c.Pixels().size(); i += 4) coverage.push_back(c.Pixels()[i]);
    return true;
}

// The icons take the place of their codes' glyphs, in a row of their own
// below the page.
bool AddIcons(FontMaker::Font& font, const std::vector<Icon>& icons)
{
    if (icons.empty() || font.glyphs.empty()) return true;
    int h = font.glyphs.front().height, w = std::max(1, h * 9 / 10);
    for (const Icon& icon : icons)
        font.glyphs.erase(std::remove_if(font.glyphs.begin(), font.glyphs.end(),
                                         [&](const FontMaker::Glyph& g) { return g.code == icon.code; }),
                          font.glyphs.end());
    int width = std::max(font.pageWidth, w * static_cast<int>(icons.size()));
    std::vector<uint8_t> page(static_cast<size_t>(width) * (font.pageHeight + h), 0);
    for (int y = 0; y < font.pageHeight; ++y)
        std::copy_n(&font.coverage[static_cast<size_t>(y) * font.pageWidth], font.pageWidth, &page[static_cast<size_t>(y) * width]);
    for (size_t i = 0; i < icons.size(); ++i) {
        std::vector<uint8_t> coverage;
        if (!DrawIcon(icons[i].shape, w, h, coverage)) return false;
        int x = static_cast<int>(i) * w;
        for (int y = 0; y < h; ++y)
            std::copy_n(&coverage[static_cast<size_t>(y) * w], w, &page[static_cast<size_t>(font.pageHeight + y) * width + x]);
        font.glyphs.push_back(FontMaker::Glyph{icons[i].code, x, font.pageHeight, w, h});
    }
    font.coverage.swap(page);
    font.pageWidth = width;
    font.pageHeight += h;
    return true;
}
// Narrower than 512 so that a page and its padding fit a 512-wide atlas.
const int PAGE_WIDTH = 480;

Picture PlainPage(const FontMaker::Font& font, const std::string& id)
{
    Picture page{id, font.pageWidth, font.pageHeight, {}};
    for (uint8_t v : font.coverage) page.rgba.insert(page.rgba.end(), {255, 255, 255, v});
    return page;
}

// Every cell grows by the outline width on each side; the pairs are pulled
// closer by the same amount so the letters keep their spacing.
Picture OutlinedPage(FontMaker::Font& font, const std::string& id, Colour fill, Colour outline)
{
    std::vector<FontMaker::Glyph> cells;
    int x = 0, y = 0, rowHeight = 0;
    for (const FontMaker::Glyph& g : font.glyphs) {
        int w = g.width + 2 * OUTLINE, h = g.height + 2 * OUTLINE;
        if (x > 0 && x + w > PAGE_WIDTH) {
            x = 0;
            y += rowHeight;
        }
        cells.push_back(FontMaker::Glyph{g.code, x, y, w, h});
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    Canvas canvas(PAGE_WIDTH, y + rowHeight);
    for (size_t i = 0; i < cells.size(); ++i) {
        const FontMaker::Glyph& from = font.glyphs[i];
        const FontMaker::Glyph& to = cells[i];
        auto coverage = [&](int gx, int gy) -> int {
            if (gx < 0 || gy < 0 || gx >= from.width || gy >= from.height) return 0;
            return font.coverage[static_cast<size_t>(from.y + gy) * font.pageWidth + from.x + gx];
        };
        for (int cy = 0; cy < to.height; ++cy)
            for (int cx = 0; cx < to.width; ++cx) {
                int gx = cx - OUTLINE, gy = cy - OUTLINE;
                int ring = 0;
                for (int dy = -OUTLINE; dy <= OUTLINE; ++dy)
                    for (int dx = -OUTLINE; dx <= OUTLINE; ++dx)
                        if (dx * dx + dy * dy <= OUTLINE * OUTLINE + 1) ring = std::max(ring, coverage(gx + dx, gy + dy));
                canvas.Blend(to.x + cx, to.y + cy, outline, ring / 255.0f);
                canvas.Blend(to.x + cx, to.y + cy, fill, coverage(gx, gy) / 255.0f);
            }
    }
    font.glyphs = cells;
    font.pageWidth = canvas.Width();
    font.pageHeight = canvas.Height();
    for (FontMaker::KerningPair& pair : font.kerning) pair.distance += 2 * OUTLINE;
    font.defaultKerning += 2 * OUTLINE;
    return Picture{id, canvas.Width(), canvas.Height(), canvas.Pixels()};
}

} // namespace

bool BuildFonts(const Settings& settings, Files& files, std::string& error)
{
    const std::string recipe = settings.sourceDir + "/recipes/fonts.txt";
    std::vector<RecipeLine> lines;
    if (!ReadRecipe(recipe, lines)) {
        error = "cannot read " + recipe;
        return false;
    }
    std::map<std::string, std::vector<Icon>> icons;
    for (const RecipeLine& line : lines) {
        const std::vector<std::string>& f = line.fields;
        if (f[0] != "icon") continue;
        char* end = nullptr;
        unsigned long code = f.size() == 4 ? std::strtoul(f[2].c_str(), &end, 16) : 0;
        if (code == 0 || *end || code > 0x10FFFF) {
            error = recipe + ":" + std::to_string(line.number) + ": expected: icon font code shape";
            return false;
        }
        icons[f[1]].push_back(Icon{static_cast<uint32_t>(code), f[3]});
    }
    std::map<std::string, std::vector<Picture>> atlases;
    std::map<std::string, bool> greyAtlases;
    for (const RecipeLine& line : lines) {
        const std::vector<std::string>& f = line.fields;
        std::string where = recipe + ":" + std::to_string(line.number) + ": ";
        if (f[0] == "icon") continue;
        int size = f.size() == 6 ? std::atoi(f[3].c_str()) : 0;
        bool plain = f.size() == 6 && f[4] == "-" && f[5] == "-";
        Colour fill, outline;
        if (size < 6 || size > 128 || (!plain && (!ParseColour(f[4], fill) || !ParseColour(f[5], outline)))) {
            error = where + "expected: atlas font face-file size fill outline";
            return false;
        }
        auto grey = greyAtlases.emplace(f[0], plain);
        if (grey.first->second != plain) {
            error = where + "plain and coloured fonts cannot share the atlas " + f[0];
            return false;
        }
        FontMaker::Font font;
        // Latin-1 covers the locale texts and the pound, currency and yen
        // signs the game shows; U+FFFD comes with the face.
        // Without FreeType the tools fall back on the built-in pixel font.
        if (!FontMaker::HasFreeType()) {
            font = FontMaker::MakeBuiltin(std::max(1, size / 6), 0);
        } else if (!FontMaker::MakeFromFile(settings.fontDir + "/" + f[2], size, 0x20, 0xFF, 0, font)) {
            error = where + "cannot render " + settings.fontDir + "/" + f[2];
            return false;
        }
        const std::string& base = f[1];
        if (!AddIcons(font, icons[base])) {
            error = where + "an icon of " + base + " has an unknown shape";
            return false;
        }
        icons.erase(base);
        Picture page = plain ? PlainPage(font, base + ".png") : OutlinedPage(font, base + ".png", fill, outline);
        std::string xml = FontMaker::DescriptionXml(font);
        if (!AddFile(files, base + ".xml", Bytes(xml.begin(), xml.end()), error)) return false;
        atlases[f[0]].push_back(std::move(page));
    }
    if (!icons.empty()) {
        error = recipe + ": icons for " + icons.begin()->first + ", which is no font here";
        return false;
    }
    for (const auto& atlas : atlases)
        if (!AddAtlas(files, atlas.first, atlas.second, greyAtlases[atlas.first], error)) return false;
    return true;
}

} // namespace ContentGen
