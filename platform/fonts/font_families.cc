/*
 * Answers from fontconfig's list of faces whether a family is present, and picks the first present
 * one from a list of candidates.
 */
#include "platform/fonts/font_families.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace platform::fonts {

bool familyInstalled(const std::string& family) {
  // FcInit returns at once when the library is already set up, so calling it each time is cheap.
  if (family.empty() || !FcInit()) return false;
  // Matching would always succeed through substitution; listing the faces of
  // exactly this family tells whether it is really there.
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> props(FcObjectSetBuild(FC_FAMILY, nullptr),
                                                                    FcObjectSetDestroy);
  // The null configuration means fontconfig's current one.
  std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> set(FcFontList(nullptr, pattern.get(), props.get()),
                                                              FcFontSetDestroy);
  return set && set->nfont > 0;
}

std::string firstInstalledFamily(const std::vector<std::string>& families, const std::string& fallback) {
  for (const auto& f : families)
    if (familyInstalled(f)) return f;
  // The fallback is not looked up, so it may name a family that is not installed.
  return fallback;
}

}  // namespace platform::fonts
