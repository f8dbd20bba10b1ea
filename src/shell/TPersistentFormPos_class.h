// Remembers a window's state and outer bounds in FormSettings.ini between runs.
#pragma once

#include <memory>
#include <string>

class QWidget;
class TMemIniFile;

// Window states as the settings file stores them.
enum class TWindowState { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

// What the position keeper needs of a window. Bounds are outer bounds, frame
// included, in screen pixels. Each setter takes effect at once, so a getter
// called afterwards sees the new value.
class TFormPlacement {
public:
    virtual ~TFormPlacement() = default;
    virtual TWindowState WindowState() const = 0;
    virtual void SetWindowState(TWindowState state) = 0;
    virtual int Top() const = 0;
    virtual void SetTop(int top) = 0;
    virtual int Left() const = 0;
    virtual void SetLeft(int left) = 0;
    virtual int Width() const = 0;
    virtual void SetWidth(int width) = 0;
    virtual int Height() const = 0;
    virtual void SetHeight(int height) = 0;
};

// Applies section "FormPos" to form: the state first, then, unless the window
// is now maximised, Top, Left, Width and Height, each with the form's current
// value as its default. A maximised window keeps the bounds it had, which are
// the ones it returns to when restored.
void ApplyFormPos(const TMemIniFile& ini, TFormPlacement& form);
// Sets State, Top, Left, Width and Height of section "FormPos" from form.
void StoreFormPos(TMemIniFile& ini, const TFormPlacement& form);

// Created by the main window in its constructor (after the application name is
// set, since the path is built from it) and freed when the main window goes.
// Whether the settings file exists is itself the "remember" switch; the main
// window keeps that flag, this object only reads, writes and deletes the file.
class TPersistentFormPos {
public:
    // form is not owned and must outlive this object.
    explicit TPersistentFormPos(QWidget* form);
    ~TPersistentFormPos();
    TPersistentFormPos(const TPersistentFormPos&) = delete;
    TPersistentFormPos& operator=(const TPersistentFormPos&) = delete;

    QWidget* Form() const { return m_form; }
    // <application-data folder>/<application title>/FormSettings.ini, fixed at construction.
    const std::string& FileName() const { return m_fileName; }

    // False when there is no settings file; otherwise applies it to the form
    // and returns true. A file that cannot be read raises EFOpenError or EInOutError.
    bool LoadPosition();
    // Writes the form's state and bounds, creating missing folders; other
    // sections and keys of the file survive. Raises EFCreateError on failure.
    void SavePosition();
    // Deletes the settings file, then its folder if nothing else is in it.
    void DeleteSettings();

    // The per-user folder for settings (the XDG config folder) with a trailing "/";
    // a lone "/" when it is unknown.
    static std::string GetAppDataPath();

private:
    QWidget* m_form;
    std::string m_fileName;
    std::unique_ptr<TFormPlacement> m_placement;
};
