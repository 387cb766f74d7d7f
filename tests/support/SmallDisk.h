#pragma once
// A disk of a few hundred kilobytes for one test: a tmpfs mounted on a directory of the test's
// own, so that a store on it can run out of space. Mounting needs root (CAP_SYS_ADMIN); where
// it is not allowed, mounted() is false and why() says why, for the test's skip message (a
// skip under CI too: a machine's rights are no fault of the code).

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempPath.h"

namespace testsupport {

class SmallDisk {
  public:
    explicit SmallDisk(std::size_t bytes) {
        std::filesystem::create_directories(directory_);
        const std::string options = "size=" + std::to_string(bytes);
        if (mount("tmpfs", directory_.c_str(), "tmpfs", 0, options.c_str()) == 0) {
            mounted_ = true;
        } else {
            why_ = "cannot mount a small tmpfs for the full-disk test (needs root): " +
                   std::string(std::strerror(errno));
        }
    }
    ~SmallDisk() {
        if (mounted_) umount2(directory_.c_str(), MNT_DETACH);
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    std::filesystem::path Path(const std::string& name) const { return directory_ / name; }

    // Takes every free byte with a file of its own.
    void Fill() {
        const int fd = open(Filler().c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        const std::vector<char> block(4096, 'x');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        close(fd);
    }
    void Free() { std::filesystem::remove(Filler()); }

  private:
    std::filesystem::path Filler() const { return directory_ / "filler"; }

    std::filesystem::path directory_ = TempPath("small-disk");
    bool mounted_ = false;
    std::string why_;
};

}  // namespace testsupport
