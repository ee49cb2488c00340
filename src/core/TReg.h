#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <memory>

class QSettings;

enum class TRoot { rHKEY_CURRENT_USER, rHKEY_LOCAL_MACHINE };

// The settings store: named text values grouped in sections below one key path. A value
// written through one instance is seen at once by every other, and a change of the store by
// anyone else at the next read. Failures never reach the user: reads fall back to the
// caller's default, writes are skipped.
//
// On Windows the store is the registry. Elsewhere each key path is one INI file below the
// user's configuration folder ($XDG_CONFIG_HOME, default ~/.config): the path
// "SOFTWARE\QVN\NVX\SETUP" is the file QVN/NVX/SETUP.ini, each section an INI group, each
// value a text. The machine-wide root is the system configuration folder (/etc/xdg). A file
// is read once and its values kept for as long as it stays the same file (its identity, size
// and times). A write changes the file only when a value differs from what it holds, and then
// once for all the values given.
//
// Only a regular file of at most MaxStoreSize bytes (some twenty times what the program ever
// keeps there) is a store: anything else in its place (a
// pipe, a device, a folder, a file absurdly large for the few values it holds) reads as an
// empty store and is never written.
class TCustomRegistry : public QObject {
    Q_OBJECT
public:
    explicit TCustomRegistry(QObject* owner = nullptr);
    ~TCustomRegistry() override;

    QString Path;
    QString Section;

    TRoot Root() const { return root; }
    void setRoot(TRoot value) { root = value; }

    bool Open();
    void Close();

    bool ReadBool(const QString& section, const QString& name, bool defaultValue) const;
    QString ReadString(const QString& section, const QString& name,
                       const QString& defaultValue) const;
    void WriteBool(const QString& section, const QString& name, bool value) const;
    void WriteString(const QString& section, const QString& name, const QString& value) const;
    // Several values of one section in one write of the store.
    void WriteStrings(const QString& section,
                      const QList<QPair<QString, QString>>& namesAndValues) const;
    // Values of any sections in one write of the store: none when each already holds its value.
    struct Value {
        QString section;
        QString name;
        QString text;
    };
    void WriteValues(const QList<Value>& values) const;

    // The largest store file that is read or written.
    static constexpr qint64 MaxStoreSize = qint64{256} * 1024;
    // How often this process has written a store, and how often it has read a store's file
    // afresh (for tests and benchmarks).
    static int writeCount();
    static int fileReadCount();

    // Where a section's values live on this system (for tests and the README).
    QString storeFileName() const;
    QString groupName(const QString& section) const;

private:
    std::unique_ptr<QSettings> settings() const;
    // The stored text of a value; false when there is none (or no store to read).
    bool stored(const QString& section, const QString& name, QString* text) const;
    // True when the store may be read: a regular file of at most MaxStoreSize bytes.
    bool readable() const;
    // True when the store may be written: missing, or a regular file that may be read.
    bool writable() const;
    TRoot root = TRoot::rHKEY_CURRENT_USER;
    bool opened = false;
};

class TReg : public TCustomRegistry {
    Q_OBJECT
public:
    explicit TReg(QObject* owner = nullptr) : TCustomRegistry(owner) {}
};
