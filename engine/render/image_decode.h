#pragma once

#include "engine/render/image_record.h"

#include <cstdio>
#include <string>

// The picture decoders, each on a file that is already open. None needs a
// window or a graphics device.
//
// On success a decoder leaves the picture in buffers.shared (bottom row first,
// B, G, R, A) and its size in `out`. On failure it reports why through the
// image error sink, leaves `out` as it was and returns false; the shared
// buffer may then hold anything, so nothing may be uploaded from it.
// `name` is the file name used in messages.

struct DecodedSize {
    int width = 0;
    int height = 0;
};

// TGA types 2 and 10 (true colour, raw and run-length) at 24 or 32 bits, and
// the colour-mapped types 1 and 9 with a 24-bit map whose pixels are true
// colour. A 24-bit pixel gets alpha 255.
bool DecodeTga(std::FILE* file, const DecodeBuffers& buffers, const std::string& name, DecodedSize& out);

// Any PNG: 16-bit channels are stripped to 8, palettes and grey expanded to
// colour, transparency turned into alpha, opaque pictures given alpha 255.
bool DecodePng(std::FILE* file, const DecodeBuffers& buffers, const std::string& name, DecodedSize& out);

// A colour or greyscale JPEG, every pixel made (B, G, R, 255).
bool DecodeJpeg(std::FILE* file, const DecodeBuffers& buffers, const std::string& name, DecodedSize& out);

// A picture kept as two JPEG files: the colour and a greyscale alpha of the
// same size. The pair must agree in size.
bool DecodeSplitJpeg(std::FILE* colour, const std::string& colourName, std::FILE* alpha,
    const std::string& alphaName, const DecodeBuffers& buffers, DecodedSize& out);

// Header-only size probes; they never read pixels. `components` is the
// JPEG's number of colour components.
bool ProbeTgaSize(std::FILE* file, DecodedSize& out);
bool ProbePngSize(std::FILE* file, const std::string& name, DecodedSize& out);
bool ProbeJpegSize(std::FILE* file, const std::string& name, DecodedSize& out, int& components);

// Whether a picture of this size fits the buffers at four bytes a pixel.
bool PictureFits(long long width, long long height, const DecodeBuffers& buffers);

// Opens a picture file for reading; names in data are written with "\".
std::FILE* OpenImageFile(const std::string& path);

// Where the picture code sends its error lines (a title and a text): the
// program's log unless a sink is set (the cropping tool and the tests route
// them elsewhere); null restores the log.
using ImageErrorSink = void (*)(const std::string& title, const std::string& text);
void SetImageErrorSink(ImageErrorSink sink);
void ReportImageError(const std::string& title, const std::string& text);
// While on, the calling thread's picture code reports nothing (a thread that
// reads pictures ahead, whose failures are read and reported again later).
void SetImageErrorsQuietOnThisThread(bool quiet);
// "Can't load texture <name>. <why>" under kImageErrorTitle.
void ReportCantLoad(const std::string& name, const std::string& why);

// The titles of the picture code's error lines.
extern const char* const kImageErrorTitle; // "ERROR"
extern const char* const kTgaErrorTitle;   // the TGA decoder's own
