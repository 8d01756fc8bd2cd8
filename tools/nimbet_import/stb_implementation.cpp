// The one place the importer compiles stb's image decoder and resizer; the other files include
// their headers for the declarations only.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_resize.h>
