// find_cjk_font: fontconfig always returns some font, so each match is checked for the family
// asked for and for Japanese coverage before it is accepted.
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <memory>

#include "scene/backend/backend.h"

namespace vantorel::scene {
namespace {

// fontconfig patterns are reference counted and have to go back through FcPatternDestroy, not
// delete. Both the query and the matched font are held this way, so each early return in match()
// frees them.
struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternHandle = std::unique_ptr<FcPattern, PatternDeleter>;

// The language set still belongs to `font`, so it is not freed here. A font without one counts as
// not covering Japanese.
bool covers_japanese(FcPattern* font) {
  FcLangSet* langs = nullptr;
  if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) != FcResultMatch) return false;
  return FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) != FcLangDifferentLang;
}

// A font can carry several family names, for example one per language, so each index is tried
// until fontconfig reports no further value.
bool has_family(FcPattern* font, const char* family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    if (strcasecmp(reinterpret_cast<const char*>(name), family) == 0) return true;
  return false;
}

// `family` null accepts any family.
bool match(const char* query, const char* family, FontFile& out) {
  PatternHandle pattern(FcNameParse(reinterpret_cast<const FcChar8*>(query)));
  if (!pattern) return false;
  // Both substitutions have to run before FcFontMatch, which expects a query already completed by
  // the configuration's rules and the default values.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  PatternHandle font(FcFontMatch(nullptr, pattern.get(), &result));
  if (!font || result != FcResultMatch) return false;
  if (family && !has_family(font.get(), family)) return false;
  if (!covers_japanese(font.get())) return false;
  FcChar8* file = nullptr;
  if (FcPatternGetString(font.get(), FC_FILE, 0, &file) != FcResultMatch) return false;
  // Stays 0 when the font names no index; a collection file holds several faces, and the index
  // picks one.
  int index = 0;
  FcPatternGetInteger(font.get(), FC_INDEX, 0, &index);
  out.path = reinterpret_cast<const char*>(file);
  out.face_index = index;
  return true;
}

}  // namespace

// Tries the listed families in order, then any font that covers Japanese. `out` is written only by
// the match that succeeds, `error` only when all fail.
bool find_cjk_font(FontFile& out, std::string& error) {
  if (!FcInit()) {
    error = "fontconfig could not be initialised";
    return false;
  }
  static constexpr const char* kFamilies[] = {"Noto Sans CJK JP", "IPAGothic", "VL Gothic"};
  for (const char* family : kFamilies) {
    std::string query = std::string(family) + ":lang=ja";
    if (match(query.c_str(), family, out)) return true;
  }
  if (match(":lang=ja", nullptr, out)) return true;
  error = "no font with Japanese glyphs found; install the Debian package fonts-noto-cjk "
          "(apt-get install fonts-noto-cjk)";
  return false;
}

}  // namespace vantorel::scene
