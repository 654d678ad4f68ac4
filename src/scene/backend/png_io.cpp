// PNG files hold straight alpha; the engine's images are premultiplied.
#include <SDL_image.h>

#include <algorithm>

#include "scene/backend/backend.h"
#include "scene/backend/premultiplied.h"
#include "scene/backend/sdl_handles.h"

namespace vantorel::scene {

// Writes the picture as a straight-alpha PNG. On failure `error` names the path and the reason,
// and the result is false.
bool save_png(const Image& image, const std::string& path, std::string& error) {
  if (image.empty()) {
    error = "cannot save an empty picture to " + path;
    return false;
  }
  SdlSurfaceHandle surface(
      SDL_CreateRGBSurfaceWithFormat(0, image.width(), image.height(), 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    error = "cannot save " + path + ": " + SDL_GetError();
    return false;
  }
  for (int y = 0; y < image.height(); ++y) {
    // SDL may pad its rows, so the surface is stepped by `pitch` in bytes, while the image's rows
    // follow each other without gaps.
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
    const std::uint32_t* in = image.data() + std::size_t(y) * image.width();
    std::transform(in, in + image.width(), row, unpremultiply);
  }
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb");
  if (!file) {
    error = "cannot save " + path + ": " + SDL_GetError();
    return false;
  }
  // The 0 leaves the stream open, so that the close below is done here and its result can be
  // checked. An encoding error is kept in preference to a later closing error.
  const bool written = IMG_SavePNG_RW(surface.get(), file, 0) == 0;
  if (!written) error = "cannot save " + path + ": " + IMG_GetError();
  // Buffered writes fail only when the file is closed (a full disk).
  if (SDL_RWclose(file) != 0 && written) {
    error = "cannot save " + path + ": " + SDL_GetError();
    return false;
  }
  return written;
}

bool load_png(const std::string& path, Image& out, std::string& error) {
  SdlSurfaceHandle loaded(IMG_Load(path.c_str()));
  if (!loaded) {
    error = "cannot load " + path + ": " + IMG_GetError();
    return false;
  }
  // The file may decode to a palette or 24-bit surface; after this each pixel is one 32-bit ARGB
  // value, as premultiply() expects.
  SdlSurfaceHandle surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!surface) {
    error = "cannot convert " + path + ": " + SDL_GetError();
    return false;
  }
  Image image(surface->w, surface->h);
  for (int y = 0; y < surface->h; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
    std::transform(row, row + surface->w, &image.at(0, y), premultiply);
  }
  // Assigned only once everything has worked, so a failed load leaves `out` as it was.
  out = std::move(image);
  return true;
}

}  // namespace vantorel::scene
