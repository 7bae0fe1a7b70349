/*
 * Runs the settings dialog. The constructor loads the layout from the "TCONFIGFORM" resource and
 * binds each named control. MethodAddress maps event names to the handlers. FormCreate builds a
 * TConfig, creates a label and a control for each feature, fills them from the registry and sets
 * the about-page texts. OK reads the controls back and saves before closing, Cancel closes without
 * storing anything, and FormDestroy releases the config.
 */
#include "saver/settings/ConfigForm.h"

#include <algorithm>

#include "saver/base/ShellOpen.h"
#include "saver/base/FormatText.h"
#include "saver/forms/Scaling.h"

namespace quorlin {

const char kProductName[] = "Quorlin";
const char kProductVersion[] = QUORLIN_VERSION_TEXT;  // the build's version, as the version resource has it
const char kCopyrightNotice[] = "Copyright (c) 2004-%s Tessaly";
const char kCopyrightYear[] = "2026";

TConfigForm::TConfigForm(TComponent* owner) : TForm(owner) {
    LoadFromResource("TCONFIGFORM");
    PageControl1 = Bind<TPageControl>("PageControl1");
    TabSheet1 = Bind<TTabSheet>("TabSheet1");
    Panel4 = Bind<TPanel>("Panel4");
    Image2 = Bind<TImage>("Image2");
    scrollSettings = Bind<TScrollBox>("scrollSettings");
    TabSheet2 = Bind<TTabSheet>("TabSheet2");
    lbName = Bind<TLabel>("lbName");
    lbVersion = Bind<TLabel>("lbVersion");
    lbCopyright = Bind<TLabel>("lbCopyright");
    lbWebsite = Bind<TLabel>("lbWebsite");
    Image1 = Bind<TImage>("Image1");
    btnCancel = Bind<TButton>("btnCancel");
    btnOk = Bind<TButton>("btnOk");
}

TConfigForm::~TConfigForm() { DoDestroy(); }

TNotifyEvent TConfigForm::MethodAddress(const std::string& name) {
    if (name == "FormCreate") return [this] { FormCreate(); };
    if (name == "FormDestroy") return [this] { FormDestroy(); };
    if (name == "btnOkClick") return [this] { btnOkClick(); };
    if (name == "btnCancelClick") return [this] { btnCancelClick(); };
    if (name == "lbWebsiteClick") return [this] { lbWebsiteClick(); };
    // An unknown event name gets an empty event.
    return {};
}

void TConfigForm::FormCreate() {
    FConfig = std::make_unique<TConfig>();
    // The controls exist before the registry is read, so that every one can show its value.
    CreateFeatureControls();
    FConfig->Load();
    FConfig->WriteControls();
    lbName->SetText(kProductName);
    lbVersion->SetText(FormatText("Version %s", {kProductVersion}));
    lbCopyright->SetText(FormatText(kCopyrightNotice, {kCopyrightYear}));
}

// Two passes are needed. The first creates everything and finds the tallest row, so that every row
// can share that height in the second pass. Labels are pushed one per feature, so labels[i]
// matches Features[i].
void TConfigForm::CreateFeatureControls() {
    const int labelWidth = ScaleLength(130);
    const int margin = ScaleLength(10);
    int rowHeight = ScaleLength(25);
    std::vector<TLabel*> labels;
    for (const auto& feature : FConfig->Features) {
        auto* label = new TLabel(scrollSettings);
        label->SetParent(scrollSettings);
        label->SetText(feature->Caption);
        label->Hint = feature->Caption;
        label->ShowHint = true;
        labels.push_back(label);
        TWinControl* control = feature->CreateControl(scrollSettings);
        if (control) {
            control->SetParent(scrollSettings);
            if (feature->Kind == fkBoolean) control->SetHeight(ScaleLength(17));
        }
        // A row is never shorter than the scaled 25.
        rowHeight = std::max({rowHeight, label->Height(), control ? control->Height() : 0});
    }
    int y = margin;
    for (size_t i = 0; i < labels.size(); ++i) {
        TLabel* label = labels[i];
        label->SetAutoSize(false);
        label->SetLayout(TTextLayout::tlCenter);
        label->SetBounds(margin, y, labelWidth, rowHeight);
        // A feature whose Control is null gets only its label.
        if (TWinControl* control = FConfig->Features[i]->Control) {
            // With unscaled lengths the control starts at 10 + 130 + 10 = 150. A 21-high control
            // in a 25-high row sits at y + 2.
            control->SetBounds(margin + labelWidth + margin, y + (rowHeight - control->Height()) / 2, control->Width(),
                               control->Height());
        }
        y += rowHeight;
    }
}

void TConfigForm::btnOkClick() {
    // ReadControls must come first, or Save would store the values loaded at creation. If Save
    // throws, Close is never reached and the dialog stays open.
    FConfig->ReadControls();
    FConfig->Save();
    Close();
}

void TConfigForm::btnCancelClick() { Close(); }

void TConfigForm::FormDestroy() { FConfig.reset(); }

void TConfigForm::lbWebsiteClick() { ShellOpen(lbWebsite->Text()); }

}  // namespace quorlin
