#pragma once
// The key value dialog: renames a custom key and gives it a new value in
// Key_Table. The old key list's 修改 creates it for its selected row; the
// value is not typed but taken from the key number the wristband last
// reported. Its texts are Chinese in both languages, its messages follow the
// language.

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace bandcfg {

class TForm10 : public ui::Dialog {
public:
    // Builds the dialog, starts its timer, runs FormCreate and shows it over
    // the main window.
    TForm10();

    ui::Label* Label1;
    ui::Edit* Edit1;  // key name, at most 9 bytes
    ui::Memo* Memo1;
    ui::Label* Label2;
    ui::Edit* Edit2;  // key value, read-only
    ui::Label* Label3;
    ui::Edit* Edit3;      // received key number, read-only
    ui::Button* BitBtn2;  // 设置键值
    ui::Button* BitBtn5;  // 保存
    ui::Button* BitBtn1;  // 取消
    ui::Timer* Timer1;    // 100 ms, received key number

    void FormCreate();
    void Edit1Change();
    void Timer1Timer();
    void BitBtn2Click();
    void BitBtn5Click();
    void BitBtn1Click();
    void FormClose();

private:
    void buildLayout();
    void buildCaptions();
};

}  // namespace bandcfg
