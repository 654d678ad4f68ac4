#pragma once
// Owning pointers for SDL objects, so caches free them when an entry goes.
#include <memory>

#include <SDL.h>
#include <SDL_ttf.h>

namespace vantorel::scene {

struct SdlDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

using SdlTextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SdlSurfaceHandle = std::unique_ptr<SDL_Surface, SdlDeleter>;
using TtfFontHandle = std::unique_ptr<TTF_Font, SdlDeleter>;

}  // namespace vantorel::scene
