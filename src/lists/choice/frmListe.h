#pragma once

#include "core/forms/KeyedWindow.h"
#include "platform/ctl/Forward.h"

#include <QDialog>
#include <QStringList>
#include <QVector>

#include <optional>

class QListWidget;

namespace lists {

// What the choice list asks when a test answers in place of the window:
// its title and lines; the answer is the position chosen from 1, 0 for none.
struct ChoiceListRequest {
    using Answer = int;
    QString title;
    QStringList lines;
};

// The form that fills a choice list, told of what the user does there.
class ChoiceListOwner {
public:
    virtual ~ChoiceListOwner() = default;
    // 9: line `ListeIndex` (from 0, as it was) was deleted; 1: it became
    // the default line.
    virtual void FromListe(int OpCode, int ListeIndex) = 0;
};

// A short list of texts to pick one from; lines may be deleted and one
// marked as the default when the caller asks for it.
class frmListe : public forms::KeyRouting<QDialog> {
    Q_OBJECT
public:
    explicit frmListe(QWidget* parent = nullptr);
    ~frmListe() override;

    void InitListe(ChoiceListOwner* FParent, const QString& Titre, bool OptionSuppression, bool OptionCocheDefaut,
                   const QString& TitreCoche = QString(), std::optional<int> IndexDefaut = std::nullopt);
    void Bouton_Click(int Index);
    void AddListe(const QVariant& ligne);
    // An index out of the list is ignored.
    void SetListIndex(int index);
    // Shows the list modally; returns the line chosen (from 1), 0 when none,
    // at once for an empty list. `LibelleChoix` receives its text.
    int GetChoix(const QString& Titre, QString& LibelleChoix);
    // The same, with the position chosen (0 for none) in `position`.
    int GetChoix(const QString& Titre, QString& LibelleChoix, int& position);

    int indexDefaut() const { return indexDefaut_; }

    QListWidget* Liste = nullptr;
    ctl::StdCoche* Coche = nullptr;
    QVector<ctl::StdBout*> Bouton; // 0 "&Quitter", 1 "&Valider", 2 "&Suppr"

protected:
    bool handleKey(QKeyEvent* e, QObject* watched) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool active() const;
    void cocheChanged(bool ticked);
    void selectionChanged();
    void deleteSelected();
    void unload();

    ChoiceListOwner* owner_ = nullptr;
    QString titre_;
    int indexDefaut_ = 0;
    int cocheKey_ = 0;
    int chosenIndex_ = -1;
    QString chosenText_;
    bool inCoche_ = false;
};

} // namespace lists
