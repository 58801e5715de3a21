#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A PDF's text as poppler reads it back: the pages' lines (trimmed, empty ones left out), and the
// number of pages; an empty result when the tools could not read it.
struct PdfText {
  QStringList lines;
  QList<QStringList> pages;

  static PdfText of(const QByteArray &pdf, bool layout = false) {
    PdfText out;
    QTemporaryDir dir;
    if (!dir.isValid()) return out;
    const QString file = dir.filePath(QStringLiteral("doc.pdf"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size()) return out;
    f.close();
    QStringList args;
    if (layout) args << QStringLiteral("-layout");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args << file << QStringLiteral("-"));
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return out;
    // pages end with a form feed
    const QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    for (const QString &page : pages) {
      QStringList lines;
      for (const QString &line : page.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty()) lines << line.simplified();
      if (!lines.isEmpty()) out.pages << lines;
      out.lines << lines;
    }
    return out;
  }
};
