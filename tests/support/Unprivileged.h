#pragma once
// The superuser opens every file whatever its permissions, so a test of a refused open
// proves nothing when it runs as root (as it does in CI). Such a test starts with
//
//     if (test::ranUnprivileged()) return;
//
// As root this runs the same test once more in a child process of this test program,
// under the unprivileged user "nobody" (setpriv drops the user, the group and the
// supplementary groups), reports the child's outcome as this test's, and returns true;
// the test body then runs only in the child, where the system refuses as it does for any
// user. Under any other user it returns false at once and the body runs here.
//
// The child makes its own temporary files (under /tmp) after the drop, so it owns them
// and the permissions it sets on them are the ones the system checks.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <unistd.h>

namespace zarumina::test {

inline bool ranUnprivileged() {
    if (::geteuid() != 0) return false;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name =
        QString::fromUtf8(info->test_suite_name()) + u'.' + QString::fromUtf8(info->name());
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setWorkingDirectory(QStringLiteral("/tmp"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), QStringLiteral("/tmp"));
    env.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
    // The test programs' configuration folder belongs to root; the child needs none.
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    child.setProcessEnvironment(env);
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                 QStringLiteral("--clear-groups"), QStringLiteral("--"), self,
                 QStringLiteral("--gtest_filter=") + name});
    const bool started = child.waitForStarted(10000);
    if (!started) {
        ADD_FAILURE() << "cannot start setpriv to run " << name.toStdString()
                      << " as an unprivileged user: " << child.errorString().toStdString();
        return true;
    }
    // Bounded: a child that hangs is a failure, not a hung suite.
    const bool finished = child.waitForFinished(60000);
    if (!finished) child.kill();
    const QByteArray out = child.readAll();
    const bool passed = finished && child.exitStatus() == QProcess::NormalExit &&
                        child.exitCode() == 0 && out.contains("[  PASSED  ] 1 test") &&
                        !out.contains("[  SKIPPED ]");
    EXPECT_TRUE(passed) << "as user nobody, " << name.toStdString() << " did not pass:\n"
                        << out.toStdString();
    return true;
}

}  // namespace zarumina::test
