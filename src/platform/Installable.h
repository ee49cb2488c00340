#pragma once

// A process-wide implementation of an interface that tests and the windows swap: the built-in
// one (a Fallback, made on first use) until another is installed, and again after
// install(nullptr). The installed one is not owned.
template <class Interface, class Fallback> class Installable {
public:
    Interface& get() { return installed ? *installed : fallback; }
    void install(Interface* other) { installed = other; }
    Fallback& builtIn() { return fallback; }

private:
    Fallback fallback;
    Interface* installed = nullptr;
};
