#pragma once

#include <QString>

class TCustomRegistry;

// The open project's state: whether a project is active and modified, its file, its
// application, the file the main window's caption names and the recent files (all in Shared).
// These routines are the only ones that change it; each tells the windows through the change
// signals (projectChanged, recentFilesChanged) when it changed anything.

// A fan (1) or pump (2) project starts: active, without a file, the caption naming none.
// Whether it counts as modified stays as it was.
void projectStarted(int kind);
// A project file was read: the active, unmodified project of that name, which the caption
// names. A fan or pump file (fileAppType 1 or 2) sets the application; any other kind leaves
// the application as it was.
void projectOpened(const QString& fileName, int fileAppType);
// The project was written under a new name: it goes to the top of the recent files, is no
// longer modified, and the caption names the new file (also after the first save of a new
// project).
void projectSavedAs(const QString& fileName);
// The project was written to its file: it is no longer modified.
void projectSaved();
// No project is active any more (the question in front of a command or at the close). Its
// file name stays.
void projectClosed();
// No project and no file: the caption names none.
void projectCleared();
// An edit of the project: it counts as modified until it is read or saved under a name.
void markProjectModified();

// The recent files as the store holds them.
void readRecentFiles(const TCustomRegistry& store);
// Puts a file at the top of the recent files, moving the others down (the last one drops out),
// and writes all four to the store.
void rememberRecentFile(const QString& fileName);
// Empties every later entry that repeats an earlier one, for the window that shows the list (so
// it tells no one). The store keeps them until the next file is remembered.
void dropRepeatedRecentFiles();
