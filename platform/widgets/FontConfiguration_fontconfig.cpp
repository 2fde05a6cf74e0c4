// SPDX-License-Identifier: MIT
#include "platform/widgets/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

#include <system_error>
#include <thread>

struct FontConfigurationLoader::Loading
{
    std::thread thread;
};

FontConfigurationLoader::FontConfigurationLoader()
    : m_loading(std::make_unique<Loading>())
{
    try {
        // FcInit reads the configuration and the face cache once per process;
        // Qt's own call later finds them read.
        m_loading->thread = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
        // No thread to spare: Qt reads the configuration itself, as always.
    }
}

FontConfigurationLoader::~FontConfigurationLoader()
{
    Wait();
}

void FontConfigurationLoader::Wait()
{
    if (m_loading->thread.joinable())
        m_loading->thread.join();
}
