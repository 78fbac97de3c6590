// The PNG reader that the capture tests use.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
