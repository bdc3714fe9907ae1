#pragma once

#include <new>
#include <utility>

namespace calendrino {

// A value built in place and never destroyed: for state that a thread of
// its own (the signal thread) may still use while the program ends and the
// static objects go.
template <typename T> class SansDestruction
{
public:
    template <typename... Arguments> explicit SansDestruction(Arguments&&... arguments)
    {
        new (m_place) T(std::forward<Arguments>(arguments)...);
    }
    SansDestruction(const SansDestruction&) = delete;
    SansDestruction& operator=(const SansDestruction&) = delete;

    T& operator*() { return *std::launder(reinterpret_cast<T*>(m_place)); }
    T* operator->() { return &**this; }

private:
    alignas(T) unsigned char m_place[sizeof(T)];
};

} // namespace calendrino
