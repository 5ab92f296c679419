// tovarin-empty-window [--size WxH] [--msaa N]: the floor the game's window is measured
// against. It opens the window as the game does (SDL2 video, an OpenGL ES 3.0 context with
// a 24-bit depth buffer, N samples, the swap interval set) and only clears it, every frame,
// paced to the display with the game's own pacer. It logs "window: first frame shown" after
// its first picture, the line tovarin-bench start waits for in both programs.
#include <GLES3/gl3.h>
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/host/frame_pacer.h"

namespace {

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

bool ParseSize(const char* text, int& w, int& h) { return std::sscanf(text, "%dx%d", &w, &h) == 2 && w > 0 && h > 0; }

}  // namespace

int main(int argc, char** argv) {
  int width = 720, height = 1280, samples = 4;
  for (int i = 1; i < argc; i += 2) {
    if (i + 1 < argc && std::strcmp(argv[i], "--size") == 0 && ParseSize(argv[i + 1], width, height)) continue;
    if (i + 1 < argc && std::strcmp(argv[i], "--msaa") == 0) {
      samples = std::atoi(argv[i + 1]);
      continue;
    }
    std::fprintf(stderr, "tovarin-empty-window: usage: [--size WxH] [--msaa N]\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "tovarin-empty-window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
  SDL_Window* window = SDL_CreateWindow("Empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "tovarin-empty-window: %s\n", SDL_GetError());
    return 1;
  }
  const bool swapWaits = SDL_GL_SetSwapInterval(1) == 0;
  SDL_DisplayMode mode{};
  const double hz = SDL_GetCurrentDisplayMode(0, &mode) == 0 ? mode.refresh_rate : 0;
  tov::FramePacer pacer(hz, swapWaits);
  bool shown = false, open = true;
  while (open) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) open = false;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    if (!shown) {
      std::fprintf(stderr, "window: first frame shown\n");
      shown = true;
    }
    const double wait = pacer.WaitAfterFrame(Now());
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
