// SPDX-License-Identifier: MIT
// Catalogues of any size for measuring: the shipped rows repeated, each copy
// with its own name, so that field sizes follow the real catalogue's.
#pragma once

#include <QString>

#include <memory>

class TForm1;

// A started main window in a private runtime folder, with message boxes
// answered silently.
class BenchWindow
{
public:
    BenchWindow();
    ~BenchWindow();
    TForm1 &form() { return *m_form; }
    QString workingFile() const;
    // Replaces the working copy's rows by `rows` generated rows and lists them.
    void resize(int rows);
    int rows() const { return m_rows; }

private:
    QString m_runtime;
    std::unique_ptr<TForm1> m_form;
    int m_rows = 150;
};
