// Reading the image a layered window shows: 32-bit BGRA rows, bottom row first, as the frame's
// readback writes them. Borrows the image for the call only.
#pragma once

#include <cstdint>
#include <span>

// Whether the window shows anything at (x, y), counted in pixels from its top-left corner: the
// pixel there has some alpha. False outside the image, or for an image smaller than its size says.
bool ShowsPixelAt(std::span<const std::uint8_t> image, int width, int height, int x, int y);
