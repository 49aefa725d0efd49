#pragma once
// A working folder of a test's own: the folder the program runs in, where its pickers
// start and its relative paths count from. Goes back to the previous one at the end.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace zarumina::test {

class WorkingFolder {
public:
    WorkingFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~WorkingFolder() { QDir::setCurrent(previous_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    QString path() const { return QDir(dir_.path()).canonicalPath(); }
    // Creates the folder rel (and its parents) inside; returns its absolute path.
    QString makeFolder(const QString& rel) const {
        QDir(dir_.path()).mkpath(rel);
        return path() + u'/' + rel;
    }
    // Creates a small file rel inside; returns its absolute path.
    QString makeFile(const QString& rel) const {
        QFile f(path() + u'/' + rel);
        if (f.open(QIODevice::WriteOnly)) f.write("x");
        return f.fileName();
    }

private:
    QTemporaryDir dir_;
    QString previous_;
};

}  // namespace zarumina::test
