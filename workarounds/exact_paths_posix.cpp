/*
 * Turns names as Qt shows them back into the exact bytes of a Linux path. A shown name is encoded
 * through QFile's encoding. Where a chosen name holds U+FFFD, each part showing a lost byte is
 * looked up among its folder's entries: every entry is decoded and compared, and a single match
 * gives the part's real bytes. With the workaround installed, a file URL's percent-encoding is
 * decoded straight into bytes instead of going through QUrl::toLocalFile().
 */
#include "workarounds/exact_paths.h"

#include "workarounds/workarounds.h"

#include <QFile>
#include <QUrl>

#include <dirent.h>

#include <memory>

namespace {

// The entries of `folder` that Qt shows as `shown`.
QList<QByteArray> entriesShownAs(const QByteArray &folder, const QString &shown)
{
    QList<QByteArray> found;
    // The listing closes itself on every return. A folder that cannot be opened gives no entries,
    // so the part then keeps its encoded bytes.
    const std::unique_ptr<DIR, int (*)(DIR *)> listing(
        opendir(folder.constData()), closedir);
    if (!listing)
        return found;
    while (const dirent *entry = readdir(listing.get())) {
        const QByteArray name(entry->d_name);
        if (QFile::decodeName(name) == shown)
            found << name;
    }
    return found;
}

} // namespace

std::filesystem::path pathOfShownName(const QString &shown)
{
    return QFile::encodeName(shown).toStdString();
}

QString shownName(const std::filesystem::path &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

std::optional<std::filesystem::path> localPathOfChosenName(const QString &chosen)
{
    if (!installed(Workaround::ExactPaths) || !chosen.contains(QChar::ReplacementCharacter))
        return pathOfShownName(chosen);

    // Only a part that shows a lost byte needs looking up; every other part encodes exactly.
    QByteArray path;
    const QStringList parts = chosen.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        QByteArray bytes = QFile::encodeName(part);
        if (part.contains(QChar::ReplacementCharacter)) {
            const QByteArray folder = i == 0 ? QByteArray(".") : path.isEmpty() ? QByteArray("/") : path;
            const QList<QByteArray> entries = entriesShownAs(folder, part);
            if (entries.size() > 1)
                return std::nullopt;
            // With no match the encoded bytes stay, and the path names no existing file rather
            // than some other one.
            if (entries.size() == 1)
                bytes = entries.front();
        }
        if (i > 0)
            path += '/';
        path += bytes;
    }
    return path.toStdString();
}

std::filesystem::path localPathOfUrl(const QUrl &url)
{
    if (!installed(Workaround::ExactPaths))
        return url.isLocalFile() ? pathOfShownName(url.toLocalFile()) : std::filesystem::path();
    if (!url.isValid() || url.scheme() != QLatin1String("file") ||
        !(url.host().isEmpty() || url.host() == QLatin1String("localhost")) || url.hasQuery() ||
        url.hasFragment())
        return {};
    // A fully encoded path is ASCII only, so Latin-1 loses nothing here.
    const QByteArray encoded = url.path(QUrl::FullyEncoded).toLatin1();
    // An encoded slash or NUL would make the decoded path name some other file.
    if (!encoded.startsWith('/') || encoded.contains("%2F") || encoded.contains("%2f") ||
        encoded.contains("%00"))
        return {};
    // Each "%XX" becomes one byte of the path, so a name that is not UTF-8 keeps its bytes.
    return QByteArray::fromPercentEncoding(encoded).toStdString();
}
