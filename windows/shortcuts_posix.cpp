#include "windows/shortcuts.h"

// Links on these systems are the file system's own, and opening one opens its target.
purlex::Result<std::filesystem::path, NotChosen> followShortcuts(const std::filesystem::path &path)
{
    return path;
}
