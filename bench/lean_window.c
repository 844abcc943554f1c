/* The least a desktop program does before its user sees it: SDL2 opens the
 * display, one window of the main window's size, and presents one frame
 * drawn in software; then it waits for the end. The start-up benchmarks
 * measure the program against it on the same server.
 *
 *   lean_window [WIDTH HEIGHT]
 */
#include <stdlib.h>

#include <SDL.h>

int
main(int argc, char** argv)
{
	int width = 501;
	int height = 292;
	if (argc > 2) {
		width = atoi(argv[1]);
		height = atoi(argv[2]);
	}
	/* The window's own pixels go to the server: a renderer would start
	 * OpenGL first. */
	SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
	if (SDL_Init(SDL_INIT_VIDEO) != 0)
		return 1;
	SDL_Window* window = SDL_CreateWindow("lean window",
		SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, 0);
	if (window == NULL)
		return 1;
	SDL_Surface* surface = SDL_GetWindowSurface(window);
	if (surface == NULL)
		return 1;
	SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 216, 216, 216));
	SDL_UpdateWindowSurface(window);

	SDL_Event event;
	while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
		if (event.type == SDL_WINDOWEVENT
			&& event.window.event == SDL_WINDOWEVENT_EXPOSED) {
			SDL_UpdateWindowSurface(window);
		}
	}
	SDL_DestroyWindow(window);
	SDL_Quit();
	return 0;
}
