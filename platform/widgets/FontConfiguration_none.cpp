// SPDX-License-Identifier: MIT
// Windows and macOS: Qt asks the system for faces; nothing to read ahead.
#include "platform/widgets/FontConfiguration.h"

struct FontConfigurationLoader::Loading
{
};

FontConfigurationLoader::FontConfigurationLoader() = default;
FontConfigurationLoader::~FontConfigurationLoader() = default;

void FontConfigurationLoader::Wait()
{
}
