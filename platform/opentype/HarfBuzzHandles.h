#pragma once

#include <hb.h>
#include <memory>

// HarfBuzz's objects owned as unique pointers, each released by its own destroy function.
struct HarfBuzzBlobDeleter {
    void operator()(hb_blob_t* blob) const { hb_blob_destroy(blob); }
};
struct HarfBuzzFaceDeleter {
    void operator()(hb_face_t* face) const { hb_face_destroy(face); }
};
struct HarfBuzzSetDeleter {
    void operator()(hb_set_t* set) const { hb_set_destroy(set); }
};
using HarfBuzzBlob = std::unique_ptr<hb_blob_t, HarfBuzzBlobDeleter>;
using HarfBuzzFace = std::unique_ptr<hb_face_t, HarfBuzzFaceDeleter>;
using HarfBuzzSet = std::unique_ptr<hb_set_t, HarfBuzzSetDeleter>;
