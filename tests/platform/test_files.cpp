// Opening the files a user names: regular files only, also through a link; never a wait
// on a FIFO; a Japanese description for every failure.
#include "platform/Files.h"

#include <gtest/gtest.h>

#include "support/RowNames.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zarumina {
namespace {

using test::PrintTo;

// One row is one kind of thing a path can lead to. The test calls make with a new temporary folder
// for each row, so a file name used again in another row cannot clash. An empty path from make
// means the setup failed, except in the row named Empty.
struct FileCase {
    const char* name;
    // Makes what stands at path (in a fresh folder dir) and returns the path to open.
    std::function<QString(const QDir& dir)> make;
    OpenFailure failure;
    const char* description;  // "" on success
};

// Returns the path even if the file could not be made; that shows up later, when the test opens
// the path. The QFile closes as it goes out of scope, so the bytes are on disk before the caller
// opens the file.
QString write(const QDir& dir, const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return f.fileName();
}

// symlink stores the target as given and does not ask whether it exists, which the dangling and
// looping rows depend on. On failure the empty path stops the test at its first assertion.
QString link(const QDir& dir, const QString& name, const QString& target) {
    const QString path = dir.filePath(name);
    if (::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) != 0)
        return {};
    return path;
}

class OpenRegular : public ::testing::TestWithParam<FileCase> {};

TEST_P(OpenRegular, OpensOnlyRegularFiles) {
    const FileCase& c = GetParam();
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    const QString path = c.make(dir);
    // The name is turned into a std::string because comparing two const char pointers would
    // compare addresses, not text.
    if (std::string(c.name) != "Empty") ASSERT_FALSE(path.isEmpty()) << "could not make it";
    QFile file;
    const OpenResult r = openRegularFile(file, path);
    EXPECT_EQ(r.failure, c.failure);
    EXPECT_EQ(r.description, QString::fromUtf8(c.description));
    // A refusal must leave the QFile closed, so a caller never holds an open FIFO or device
    // together with a failure.
    EXPECT_EQ(file.isOpen(), r.ok());
    if (r.ok()) EXPECT_EQ(file.readAll(), QByteArray("data"));
    // The check gets only the path, not the file opened above, and has to reach the same verdict
    // by itself.
    const OpenResult checked = checkRegularFile(path);
    EXPECT_EQ(checked.failure, c.failure);
}

const char kNotRegular[] = "通常のファイルではありません（FIFO、ソケットまたはデバイス）。";

INSTANTIATE_TEST_SUITE_P(
    Kinds, OpenRegular,
    ::testing::Values(
        FileCase{"Regular", [](const QDir& d) { return write(d, "a.zfd", "data"); },
                 OpenFailure::None, ""},
        FileCase{"LinkToRegular",
                 [](const QDir& d) { return link(d, "l.zfd", write(d, "a.zfd", "data")); },
                 OpenFailure::None, ""},
        FileCase{"Missing", [](const QDir& d) { return d.filePath("none.zfd"); },
                 OpenFailure::Missing, "ファイルが見つかりません。"},
        FileCase{"DanglingLink", [](const QDir& d) { return link(d, "l.zfd", d.filePath("x")); },
                 OpenFailure::Missing, "ファイルが見つかりません。"},
        FileCase{"LinkLoop",
                 [](const QDir& d) {
                     // Each link points at the other, so a.zfd leads to b.zfd and back without
                     // end. The first is made while its target is still missing. If it failed,
                     // a.zfd would merely dangle and the row would report Missing instead of
                     // Other.
                     link(d, "b.zfd", d.filePath("a.zfd"));
                     return link(d, "a.zfd", d.filePath("b.zfd"));
                 },
                 OpenFailure::Other, "シンボリック リンクが循環しているか、多すぎます。"},
        FileCase{"Folder",
                 [](const QDir& d) {
                     d.mkdir("f.zfd");
                     return d.filePath("f.zfd");
                 },
                 OpenFailure::Folder, "フォルダーです。"},
        // A FIFO without a writer: opening must return at once, refused.
        FileCase{"Fifo",
                 [](const QDir& d) {
                     // Mode 0600 lets the owner read and write, so the refusal comes from the kind
                     // of file and not from its permissions.
                     const QString p = d.filePath("p.zfd");
                     return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0 ? p : QString();
                 },
                 OpenFailure::NotRegular, kNotRegular},
        FileCase{"LinkToFifo",
                 [](const QDir& d) {
                     const QString p = d.filePath("p");
                     ::mkfifo(QFile::encodeName(p).constData(), 0600);
                     return link(d, "l.zfd", p);
                 },
                 OpenFailure::NotRegular, kNotRegular},
        FileCase{"CharacterDevice", [](const QDir& d) { return link(d, "z.zfd", "/dev/zero"); },
                 OpenFailure::NotRegular, kNotRegular},
        FileCase{"Socket",
                 [](const QDir& d) {
                     // bind creates the socket's entry in the folder, and closing the descriptor
                     // does not remove it, so the path still names a socket when the test opens
                     // it.
                     const QString p = d.filePath("s.zfd");
                     const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
                     sockaddr_un a{};
                     a.sun_family = AF_UNIX;
                     const QByteArray n = QFile::encodeName(p);
                     // A name that fills sun_path completely is turned down too: the zeroed
                     // structure must keep at least one zero byte after the copied name to end it.
                     if (n.size() >= static_cast<int>(sizeof a.sun_path)) return QString();
                     std::copy(n.begin(), n.end(), a.sun_path);
                     const bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
                     ::close(s);
                     return ok ? p : QString();
                 },
                 OpenFailure::NotRegular, kNotRegular},
        FileCase{"Empty", [](const QDir&) { return QStringLiteral(""); }, OpenFailure::Missing,
                 "ファイルが見つかりません。"}),
    zarumina::test::rowName);

TEST(OpenRegular, AFileWithoutReadPermissionIsDeniedInJapanese) {
    // Root may read a file whatever its mode bits say, so the denial below shows only for an
    // ordinary user. When this returns true the rest of the body is skipped.
    if (test::ranUnprivileged()) return;
    QTemporaryDir tmp;
    const QString path = write(QDir(tmp.path()), "a.zfd", "data");
    // Only writing is left to the owner. The file still exists, so the failure is Other and not
    // Missing.
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    QFile file;
    const OpenResult r = openRegularFile(file, path);
    EXPECT_EQ(r.failure, OpenFailure::Other);
    EXPECT_EQ(r.description, QStringLiteral("アクセスが拒否されました。"));
}

TEST(OpenRegular, EveryCommonErrorHasAJapaneseDescription) {
    for (int e : {ENOENT, EACCES, EPERM, EISDIR, ELOOP, ENAMETOOLONG, ENOTDIR, ENXIO, ENODEV, EIO,
                  EMFILE, ENFILE, ENOMEM}) {
        const QString d = describeFileError(e);
        EXPECT_FALSE(d.contains(QStringLiteral("エラー番号"))) << e;
        // Kana and kanji lie above U+3000, so one such character is enough to tell the text from a
        // plain English system message such as "Permission denied".
        EXPECT_TRUE(std::any_of(d.begin(), d.end(), [](QChar c) { return c.unicode() >= 0x3000; }));
    }
}

}  // namespace
}  // namespace zarumina
