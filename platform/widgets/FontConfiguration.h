// SPDX-License-Identifier: MIT
// Where Qt finds its faces through fontconfig, the first text a program
// measures waits for fontconfig to read its configuration and its cache of
// every installed face: about as long as making the application object.
// Started first thing, on a second thread, that reading overlaps the making
// of the application object instead of following it. Elsewhere Qt asks the
// system for faces directly, and this does nothing.
#pragma once

#include <memory>

class FontConfigurationLoader
{
public:
    // Starts reading the configuration on a thread of its own.
    FontConfigurationLoader();
    // Waits for it, if Wait has not.
    ~FontConfigurationLoader();
    FontConfigurationLoader(const FontConfigurationLoader &) = delete;
    FontConfigurationLoader &operator=(const FontConfigurationLoader &) = delete;

    // Waits until the configuration is read. Call it before the first use of
    // a face: a face asked for earlier would have the configuration read a
    // second time, in parallel, and one of the two thrown away.
    void Wait();

private:
    struct Loading;
    std::unique_ptr<Loading> m_loading;
};
