// A file's extended attributes, its ACL among them, as the cases set and
// compare them: the ACL is written as the file system keeps it, so that no
// tool beyond the C library is needed.

#pragma once

#include <sys/xattr.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

namespace viragnev_test {

// Every extended attribute of the file at `path`, name by name, with its
// bytes; an ACL is the attribute "system.posix_acl_access".
inline std::map<std::string, std::string> attributes(const std::filesystem::path& path)
{
    std::map<std::string, std::string> found;
    std::string names(65536, '\0');
    const ssize_t size = listxattr(path.c_str(), names.data(), names.size());
    for (std::size_t i = 0; size > 0 && i < static_cast<std::size_t>(size); i += std::strlen(&names[i]) + 1) {
        std::string value(65536, '\0');
        const ssize_t n = getxattr(path.c_str(), &names[i], value.data(), value.size());
        value.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        found[&names[i]] = value;
    }
    return found;
}

// Gives the file at `path` a note of its own ("user.note") and an ACL that
// lets user 1 (daemon) read and write it besides its owner. False where the
// file system keeps neither.
inline bool give_a_note_and_an_acl(const std::filesystem::path& path)
{
    const std::string note = "a lista jegyzete";
    // The ACL as Linux keeps it: a version, then entries of a tag, the
    // permissions and an id, sorted by tag: the owner, user daemon, the
    // group, the mask, the others.
    struct Entry {
        std::uint16_t tag;
        std::uint16_t permissions;
        std::uint32_t id;
    };
    const std::uint32_t version = 2;
    const std::uint32_t none = 0xffffffff;
    const Entry entries[] = {
        {0x01, 6, none}, {0x02, 6, 1}, {0x04, 4, none}, {0x10, 6, none}, {0x20, 0, none}};
    std::string acl(reinterpret_cast<const char*>(&version), sizeof version);
    for (const Entry& e : entries) {
        acl.append(reinterpret_cast<const char*>(&e.tag), sizeof e.tag);
        acl.append(reinterpret_cast<const char*>(&e.permissions), sizeof e.permissions);
        acl.append(reinterpret_cast<const char*>(&e.id), sizeof e.id);
    }
    return setxattr(path.c_str(), "user.note", note.data(), note.size(), 0) == 0 &&
           setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
}

} // namespace viragnev_test
