#pragma once

#include <windows.h>

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/form_host.h"
#include "platform/window.h"

namespace platform {

class Form;

// The application object: its invisible zero-size window owns the main window and alone carries the
// taskbar button; it runs the message loop and shows the errors that escape the program's handlers.
class Application : public FormHost, public Window {
public:
    Application();
    ~Application() override;

    static Application& Instance();

    void Initialize() {}
    void SetTitle(const std::wstring& title);
    const std::wstring& Title() const { return title_; }

    // Creates a form, with this object as its host; the first form created becomes the main form.
    template <class TForm, class... Args>
    TForm& CreateForm(Args&&... args) {
        auto form = std::make_unique<TForm>(static_cast<FormHost&>(*this), std::forward<Args>(args)...);
        TForm& created = *form;
        forms_.push_back(std::move(form));
        if (!mainForm_) {
            mainForm_ = &created;
        }
        return created;
    }
    Form* MainForm() const override { return mainForm_; }
    HWND OwnerHandle() const override { return Handle(); }

    bool ShowMainFormOnRun = true;

    void Run();
    void Terminate() override { PostQuitMessage(0); }
    bool Terminated() const { return terminated_; }
    // Handles every message that is waiting, then returns; at a quit it stops, and Terminated() says so.
    void ProcessMessages();

    void Minimize() override { ShowWindow(Handle(), SW_MINIMIZE); }
    void Restore() { ShowWindow(Handle(), SW_RESTORE); }
    // The main form together with the application window and so its taskbar button.
    void ShowMainForm();
    void HideMainForm();

    // Shows what escaped a handler in an error box; the silent kind shows nothing.
    void HandleException(std::exception_ptr error) override;

    // Destroys the forms (the main form last created first), then the application window.
    void DestroyForms();

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool Dispatch(MSG& message);

    std::wstring title_;
    std::vector<std::unique_ptr<Form>> forms_;
    Form* mainForm_ = nullptr;
    bool terminated_ = false;
};

}  // namespace platform
