// Reading back what a presentation space drew on an image, and a plain
// page to draw on, for the tests of the drawing layer and of the wheel.
#pragma once
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "gpi_cairo.h"

namespace gpitest {

// Pel (x, y) in our coordinates (y up) of the image a presentation space
// draws on, as 0xRRGGBB: for an area of height pels whose top-left corner is
// the context's origin (-1: the image's own height). GPI_NO_RGB outside the
// image, or when the space draws on no image.
inline ULONG PelOf(HPS hps, LONG x, LONG y, LONG height = -1) {
  cairo_t *cr = PsCairo(hps);
  if (!cr) return GPI_NO_RGB;
  cairo_surface_t *s = cairo_get_target(cr);
  if (cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return GPI_NO_RGB;
  if (height < 0) height = cairo_image_surface_get_height(s);
  double cx = x + 0.5, cy = height - y - 0.5;
  cairo_user_to_device(cr, &cx, &cy);
  const long col = std::lround(std::floor(cx)), row = std::lround(std::floor(cy));
  if (col < 0 || row < 0 || col >= cairo_image_surface_get_width(s) ||
      row >= cairo_image_surface_get_height(s))
    return GPI_NO_RGB;
  cairo_surface_flush(s);
  uint32_t v;
  std::memcpy(
      &v, cairo_image_surface_get_data(s) + row * cairo_image_surface_get_stride(s) + col * 4, 4);
  return v & 0xFFFFFFu;
}

// Fills the whole of an image presentation space with a colour index.
inline BOOL Paper(HPS hps, LONG color) {
  cairo_t *cr = PsCairo(hps);
  if (!cr) return kFalse;
  cairo_surface_t *s = cairo_get_target(cr);
  const RECTL all{0, 0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
  return PsFillRect(hps, &all, color);
}

} // namespace gpitest
