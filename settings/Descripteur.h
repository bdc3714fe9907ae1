#pragma once

#include <unistd.h>

#include <utility>

namespace calendrino {

// Owns a file descriptor and closes it when it goes. For a file written to,
// fermer() reports the error that close() may give, which the destructor
// cannot.
class Descripteur
{
public:
    explicit Descripteur(int fd = -1) : m_fd(fd) {}
    Descripteur(Descripteur&& autre) noexcept : m_fd(std::exchange(autre.m_fd, -1)) {}
    Descripteur& operator=(Descripteur&& autre) noexcept
    {
        std::swap(m_fd, autre.m_fd);
        return *this;
    }
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;
    ~Descripteur()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool valide() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    // Closes now; false (errno set) when close() failed.
    bool fermer() { return ::close(std::exchange(m_fd, -1)) == 0; }

private:
    int m_fd;
};

} // namespace calendrino
