#pragma once

// The family filter (FaceFacts) over every installed family, in this process:
// - "filter/catalogue": one filter (a sample of 25 characters, two languages, fixed width) asked of
//   every entry of the list, on the user-interface thread, once the catalogue is built and has
//   met the entries once (counters: passed, the families that pass; first_ns, that first time);
// - "filter/naive": the same sample and spacing asked of each family's font through Qt
//   (QRawFont::supportsCharacter, QFontInfo::fixedPitch), each family's font loaded anew;
// - "catalogue/build": reading the catalogue (counter faces), against "catalogue/fclist": one
//   FcFontList of every face's file, index, characters, languages and spacing;
// - "catalogue/post-flags": what of the building reads font files: the PostScript table's flag
//   of every face fontconfig gives no spacing (counters faces, and fixed, those it calls fixed).
void registerFilterBenchmarks();
