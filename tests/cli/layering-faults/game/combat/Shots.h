// A header that hands the window system's types out, and one that only names it in a comment:
// SDL_Window is kept in the window's implementation.
#pragma once
#include <SDL2/SDL.h>

struct Shots {
    static Shots& Instance();
    SDL_Window* window = nullptr;
};
