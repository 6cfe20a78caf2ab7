// SPDX-License-Identifier: MIT
#include "platform/TextRasterizer.h"

#include "sys/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <set>
#include <string>
#include <utility>

class RasterFont {
public:
    TTF_Font* font = nullptr;
    int lineHeight = 0;
};

namespace {

// Fonts are opened once per (family, size) and kept: menus and read-outs
// rebuild their texts often and opening a face is costly. Failures are
// remembered too, so that a missing font is looked for and logged once.
using FontMap = std::map<std::pair<std::string, int>, RasterFont*>;

FontMap& FontCache()
{
    // Never destroyed: fonts stay open until the process ends, and nothing
    // may close them while a late destructor still draws.
    static FontMap* s_pcache = new FontMap;
    return *s_pcache;
}

void LogMissingFontOnce(const std::string& family, const char* why)
{
    static std::set<std::string> s_logged;
    if (s_logged.insert(family).second)
        LogLine("No usable font for \"%s\" (%s): text is drawn without glyphs", family.c_str(), why);
}

// The file and face index fontconfig picks for the family, matching the way
// the desktop resolves it (aliases such as Helvetica -> a metric clone).
bool FontFileForFamily(const std::string& family, std::string* path, int* index)
{
    if (!FcInit())
        return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return false;
    // Added as a plain string: FcNameParse would read ':' or '-' in a name as pattern syntax.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return false;
    FcChar8* file = nullptr;
    bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file && *file;
    if (found) {
        *path = reinterpret_cast<const char*>(file);
        int faceIndex = 0;
        *index = FcPatternGetInteger(match, FC_INDEX, 0, &faceIndex) == FcResultMatch ? faceIndex : 0;
    }
    FcPatternDestroy(match);
    return found;
}

RasterFont* OpenFont(const std::string& family, int pixelSize)
{
    if (!TTF_WasInit() && TTF_Init() != 0) {
        LogMissingFontOnce(family, TTF_GetError());
        return nullptr;
    }
    std::string path;
    int index = 0;
    if (!FontFileForFamily(family, &path, &index)) {
        LogMissingFontOnce(family, "the font configuration names no file");
        return nullptr;
    }
    // SDL_ttf sizes at 72 dpi, so the point size is the pixel size.
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), pixelSize, index);
    if (!font) {
        LogMissingFontOnce(family, TTF_GetError());
        return nullptr;
    }
    RasterFont* raster = new RasterFont;
    raster->font = font;
    raster->lineHeight = TTF_FontHeight(font);
    return raster;
}

} // namespace

RasterFont* FindRasterFont(const char* family, int pixelSize)
{
    std::string name = family ? family : "";
    if (pixelSize < 1)
        pixelSize = 1;
    auto key = std::make_pair(name, pixelSize);
    auto& cache = FontCache();
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    RasterFont* font = OpenFont(name, pixelSize);
    cache.emplace(key, font);
    return font;
}

int RasterFontLineHeight(const RasterFont* font) { return font ? font->lineHeight : 0; }

void MeasureRasterText(RasterFont* font, const char* utf8, int* width, int* height)
{
    *width = 0;
    *height = RasterFontLineHeight(font);
    if (!font || !utf8 || !*utf8)
        return;
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font->font, utf8, &w, &h) == 0) {
        *width = w;
        *height = h > 0 ? h : font->lineHeight;
    }
}

bool RasterizeText(RasterFont* font, const char* utf8, std::vector<unsigned char>* coverage, int* width, int* height)
{
    if (!font || !utf8 || !*utf8)
        return false;
    const SDL_Color white = {255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font->font, utf8, white);
    if (!rendered)
        return false;
    SDL_Surface* surface = rendered;
    if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
        surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!surface)
            return false;
    }
    const int w = surface->w;
    const int h = surface->h;
    coverage->resize(size_t(w) * h);
    SDL_LockSurface(surface);
    for (int y = 0; y < h; y++) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const unsigned char*>(surface->pixels) +
                                                            size_t(y) * surface->pitch);
        unsigned char* out = coverage->data() + size_t(y) * w;
        for (int x = 0; x < w; x++)
            out[x] = static_cast<unsigned char>(row[x] >> 24);
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    *width = w;
    *height = h;
    return w > 0 && h > 0;
}
