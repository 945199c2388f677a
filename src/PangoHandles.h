#pragma once

#include <cairo.h>
#include <memory>
#include <pango/pango.h>

// Owners of cairo's and Pango's C objects, each let go of by its own library's function.

template <typename Object, auto release> struct ReleasedBy {
    void operator()(Object* object) const { release(object); }
};

using CairoSurface =
    std::unique_ptr<cairo_surface_t, ReleasedBy<cairo_surface_t, cairo_surface_destroy>>;
using Cairo = std::unique_ptr<cairo_t, ReleasedBy<cairo_t, cairo_destroy>>;
using CairoFontOptions =
    std::unique_ptr<cairo_font_options_t,
                    ReleasedBy<cairo_font_options_t, cairo_font_options_destroy>>;

// Pango's objects are GObjects, let go of by dropping the reference they came with.
template <typename Object>
using PangoObject = std::unique_ptr<Object, ReleasedBy<void, g_object_unref>>;
using PangoFontDescriptionHandle =
    std::unique_ptr<PangoFontDescription,
                    ReleasedBy<PangoFontDescription, pango_font_description_free>>;
using PangoAttributes =
    std::unique_ptr<PangoAttrList, ReleasedBy<PangoAttrList, pango_attr_list_unref>>;
using PangoLineIterator =
    std::unique_ptr<PangoLayoutIter, ReleasedBy<PangoLayoutIter, pango_layout_iter_free>>;
