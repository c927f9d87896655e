#pragma once

// Disks a test makes for itself: a small file system mounted over a folder
// (to be filled up), and a file or folder shown read-only (to every user,
// root included). Mounting needs a mount namespace of the test program's
// own, which enterOwnMountNamespace() makes (in a user namespace of its own
// when the program does not run as root): the test programs that use these
// disks call it first thing in main(), while they have a single thread (the
// main of KXTestMainOwnDisks and KXTestMainGuiOwnDisks does). Where the
// machine refuses namespaces, the disks say so (isMounted() false) and the
// tests skip.

#include <QString>

namespace OwnDisks {

// Enters the namespaces; false when the machine refuses them.
bool enterOwnMountNamespace();
// Whether the program runs in a mount namespace of its own.
bool available();

} // namespace OwnDisks

// A file system of `kib` KiB in memory, mounted over an existing folder
// (whose contents are hidden while it is mounted) until it goes out of scope.
class SmallDisk
{
public:
    SmallDisk(const QString& folder, int kib);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isMounted() const { return m_mounted; }
    // Fills the disk to the last byte with a file of its own; false when it
    // is not mounted.
    bool fill();
    // Removes that file again.
    void makeRoom();

private:
    QString m_folder;
    bool m_mounted = false;
};

// Shows a file or folder read-only at its place until it goes out of scope:
// every write to it, or into it, fails with EROFS. Pinned only, it stays
// writable; either way it cannot be renamed or removed meanwhile (EBUSY).
class ReadOnlyView
{
public:
    enum Kind { ReadOnly, PinnedOnly };

    explicit ReadOnlyView(const QString& path, Kind kind = ReadOnly);
    ~ReadOnlyView();
    ReadOnlyView(const ReadOnlyView&) = delete;
    ReadOnlyView& operator=(const ReadOnlyView&) = delete;

    bool isMounted() const { return m_mounted; }

private:
    QString m_path;
    bool m_mounted = false;
};
