// Scratch files for tests: a fresh folder per use that goes away with it, whole-file reads and writes,
// a path that exists but that nobody can open, and file permissions that hold for root too.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <linux/capability.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

namespace TestFiles {

inline std::string Slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void Spit(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A Unix socket: it exists and is no folder, but open() fails for everyone, root included.
inline std::string MakeSocket(const std::filesystem::path& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    return path.string();
}

} // namespace TestFiles

// While it lives, the calling thread, and the threads it starts, are held to the file
// permissions as any owner is: root loses the capabilities that let it read a file of
// mode 000. Files root owns stay readable and writable as their modes say.
class TOwnerPermissionsOnly {
public:
    TOwnerPermissionsOnly()
    {
        if (::syscall(SYS_capget, &m_header, m_data) == 0) {
            m_saved = m_data[0].effective;
            m_data[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
            m_dropped = ::syscall(SYS_capset, &m_header, m_data) == 0;
        }
    }
    ~TOwnerPermissionsOnly()
    {
        if (m_dropped) {
            m_data[0].effective = m_saved;
            ::syscall(SYS_capset, &m_header, m_data);
        }
    }
    TOwnerPermissionsOnly(const TOwnerPermissionsOnly&) = delete;
    TOwnerPermissionsOnly& operator=(const TOwnerPermissionsOnly&) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_data[_LINUX_CAPABILITY_U32S_3]{};
    __u32 m_saved = 0;
    bool m_dropped = false;
};

// A new empty folder under the temporary folder, removed with everything in it on destruction.
class TTempDir {
public:
    explicit TTempDir(std::string_view tag = "test")
    {
        static int counter = 0;
        m_path = std::filesystem::temp_directory_path() /
                 ("quellora-" + std::string(tag) + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TTempDir()
    {
        std::error_code ignored;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(std::string_view name) const { return m_path / name; }
    // Writes a file in the folder and returns its full path.
    std::string Write(std::string_view name, std::string_view bytes) const
    {
        const std::filesystem::path path = m_path / name;
        TestFiles::Spit(path, bytes);
        return path.string();
    }

private:
    std::filesystem::path m_path;
};
