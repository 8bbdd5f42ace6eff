#pragma once
// The image steps of the convert command: a grey picture scaled down to fit, made 1-bit by a
// threshold or by dithering, and a 1-bit picture enlarged.
#include "files/drawing_picture.h"
#include "platform/grey_image.h"

enum class GreyToInk {
  THRESHOLD,  // a grey below the threshold is ink
  FLOYD,      // Floyd-Steinberg error diffusion
  ORDERED,    // the 8x8 Bayer matrix
};

// The picture scaled down by area averaging, keeping its aspect, so that it fits width x height;
// a picture that already fits is returned as it is.
GreyImage FitWithin(const GreyImage& image, int width, int height);

// Ink (colour 1) where the picture is dark: black is always ink, white never.
Bitmap InkOfGrey(const GreyImage& image, GreyToInk method, int threshold);

// Every colour 1 becomes colour 0 and the other way round; padding bits stay 0.
void Invert(Bitmap& picture);

// Each pixel becomes a factor x factor square.
Bitmap Enlarge(const Bitmap& picture, int factor);
