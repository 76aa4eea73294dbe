#pragma once

// For the code for Windows, the operating system: COM objects owned as values, and COM on a
// thread for a while.

#include <objbase.h>

#include <memory>

struct ComRelease {
    void operator()(IUnknown *object) const { object->Release(); }
};
template <typename Interface>
using ComOwned = std::unique_ptr<Interface, ComRelease>;

// COM on this thread while it lives: the window's thread has it from Qt already, a test's may not.
class ComForThisThread {
public:
    ComForThisThread() : started_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComForThisThread()
    {
        if (started_)
            CoUninitialize();
    }
    ComForThisThread(const ComForThisThread &) = delete;
    ComForThisThread &operator=(const ComForThisThread &) = delete;

private:
    bool started_;
};
