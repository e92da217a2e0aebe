#pragma once

#include <QImage>
#include <QLabel>
#include <QWidget>

// The fax page control: a file name, the load action (6), the display
// action (13) and a zoom flag (fit the page to the control).
class FaxImage : public QLabel {
    Q_OBJECT
public:
    explicit FaxImage(QWidget* parent = nullptr);

    QString FileName;
    bool Zoom = true;

    // 6 reads the file, 13 shows what was read. Raises 481 for a file that
    // is no readable page, 53 for a missing one.
    void Action(int action);

    const QImage& page() const { return m_page; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void display();

    QImage m_page;
};

// Shows one fax page.
class frmPic : public QWidget {
    Q_OBJECT
public:
    explicit frmPic(QWidget* parent = nullptr);

    // A name ending with ".PCX" (in any case) is shown; other names: nothing.
    void AffPicture(const QString& file);

    QLabel* Mess = nullptr;
    FaxImage* PicImage = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void unload();
};
