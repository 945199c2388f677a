#pragma once

// The details of every installed family, in this process, each timed alone:
// - "details/installed": the face each entry of the list is drawn with (rowFace) and its details
//   (readFaceDetails), as the details window and glyphora --info read them (counters: families,
//   slowest_ns and median_ns, per family);
// - "details/fcquery": fontconfig reading each of those faces from its file (FcFreeTypeQuery, what
//   fc-query does), the reference (counters: slowest_ns, median_ns).
void registerDetailsBenchmarks();
