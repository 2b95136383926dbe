// Private to the SDL2 platform back end and its tests.
#pragma once

#include <string>

// The base-path rule of Backend_GetPaths: the module path is the base path
// without its trailing separator, the data path the module path + "/data".
// False (outputs untouched) for a null or empty base path.
bool Backend_SDL2_PathsFromBasePath(const char *base_path, std::string *module_path, std::string *data_path);
