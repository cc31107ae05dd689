#!/usr/bin/env python3
"""Helper of conferir-formularios.sh.

  conferir_formularios.py itens MODELO.xml N SAIDA.xml
      writes an NF-e whose items are N copies of the first <det> of MODELO,
      numbered nItem 1..N
  conferir_formularios.py imprimir PAGINA.html...
      loads each page in WebKitGTK and prints it, like the viewer does, to a
      PDF next to it (PAGINA.pdf): "Print to File" printer, A4 portrait, the
      page setup's margins at 8 mm, scale 100. Needs a display (xvfb-run).
  conferir_formularios.py conferir PASTA NOME...
      checks PASTA/NOME.pdf against PASTA/NOME.json (the document as
      `dorvane-doc json` prints it): A4 pages, the text that must be
      selectable, the page count and the blocks that page breaks must not
      split; prints one summary line per file and exits 1 when any check
      fails.

Debian packages: python3-gi gir1.2-webkit2-4.1 gir1.2-gtk-3.0 poppler-utils.
"""
import json
import os
import re
import subprocess
import sys

# ---- Items -----------------------------------------------------------------


def gerar_itens(modelo, quantidade, saida):
    with open(modelo, encoding="utf-8") as f:
        texto = f.read()
    dets = list(re.finditer(r"[ \t]*<det nItem=\"\d+\">.*?</det>\n", texto, re.S))
    if not dets:
        sys.exit(f"{modelo}: sem <det>")
    primeiro = dets[0].group(0)
    novos = "".join(
        re.sub(r'nItem="\d+"', f'nItem="{n}"', primeiro, count=1)
        for n in range(1, quantidade + 1))
    texto = texto[:dets[0].start()] + novos + texto[dets[-1].end():]
    with open(saida, "w", encoding="utf-8") as f:
        f.write(texto)


# ---- Printing ----------------------------------------------------------------

MARGEM_MM = 8.0


def imprimir(paginas):
    import gi
    gi.require_version("Gtk", "3.0")
    gi.require_version("WebKit2", "4.1")
    from gi.repository import GLib, Gtk, WebKit2

    janela = Gtk.Window()
    janela.set_default_size(1000, 1200)
    visao = WebKit2.WebView()
    janela.add(visao)
    janela.show_all()

    pendentes = [os.path.abspath(p) for p in paginas]
    falhas = []
    estado = {"atual": None}

    def proxima():
        if not pendentes:
            Gtk.main_quit()
            return False
        estado["atual"] = pendentes.pop(0)
        visao.load_uri(GLib.filename_to_uri(estado["atual"], None))
        return False

    def terminar(erro=None):
        if erro is not None:
            falhas.append(f"{estado['atual']}: {erro}")
        GLib.idle_add(proxima)

    def carregou(_visao, evento):
        if evento != WebKit2.LoadEvent.FINISHED:
            return
        if estado.pop("falhou", False):
            GLib.idle_add(proxima)
            return
        # Give the page one more moment so fonts and images are in place.
        GLib.timeout_add(300, imprimir_atual)

    def imprimir_atual():
        pdf = os.path.splitext(estado["atual"])[0] + ".pdf"
        if os.path.exists(pdf):
            os.remove(pdf)
        ajustes = Gtk.PrintSettings()
        ajustes.set_printer("Print to File")
        ajustes.set(Gtk.PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf")
        ajustes.set(Gtk.PRINT_SETTINGS_OUTPUT_URI, GLib.filename_to_uri(pdf, None))
        ajustes.set_scale(100.0)
        ajustes.set_orientation(Gtk.PageOrientation.PORTRAIT)
        pagina = Gtk.PageSetup()
        pagina.set_paper_size(Gtk.PaperSize.new(Gtk.PAPER_NAME_A4))
        pagina.set_orientation(Gtk.PageOrientation.PORTRAIT)
        for lado in (pagina.set_top_margin, pagina.set_bottom_margin,
                     pagina.set_left_margin, pagina.set_right_margin):
            lado(MARGEM_MM, Gtk.Unit.MM)
        op = WebKit2.PrintOperation.new(visao)
        op.set_print_settings(ajustes)
        op.set_page_setup(pagina)
        # "failed" comes before "finished" when printing fails.
        erro = []
        op.connect("failed", lambda _o, e: erro.append(e.message))
        op.connect("finished", lambda _o: terminar(erro=erro[0] if erro else None))
        op.print_()
        return False

    visao.connect("load-changed", carregou)
    def falhou_carga(_visao, _evento, uri, erro):
        # "finished" still follows; it skips to the next page.
        falhas.append(f"{uri}: {erro.message}")
        estado["falhou"] = True
        return True

    visao.connect("load-failed", falhou_carga)
    # A print or a load that never ends must not hang the check.
    GLib.timeout_add_seconds(60 + 20 * len(pendentes),
                            lambda: (falhas.append("tempo esgotado"), Gtk.main_quit()))
    GLib.idle_add(proxima)
    Gtk.main()
    for f in falhas:
        print(f"falha ao imprimir: {f}", file=sys.stderr)
    return 1 if falhas else 0


# ---- Checks ------------------------------------------------------------------

TITULOS = {
    "nfe": "DANFE",
    "cte": "DACTE",
    "nfce": "Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica",
}

# A4 in PostScript points (595.28 x 841.89).
A4 = (595, 842)


def texto_pdf(pdf, pagina=None):
    """The text as a reader selects it; one page's text in the order of the
    lines on the paper. Whitespace runs become one space."""
    args = ["pdftotext", "-enc", "UTF-8"]
    if pagina is not None:
        args += ["-layout", "-f", str(pagina), "-l", str(pagina)]
    saida = subprocess.run(args + [pdf, "-"], check=True, capture_output=True,
                           text=True).stdout
    return " ".join(saida.split())


def paginas_pdf(pdf):
    info = subprocess.run(["pdfinfo", "-f", "1", "-l", "-1", pdf], check=True,
                          capture_output=True, text=True).stdout
    total = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    tamanhos = [(round(float(l)), round(float(a))) for l, a in
                re.findall(r"^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts", info, re.M)]
    return total, tamanhos


def paginas_com(por_pagina, texto):
    return [n for n, t in enumerate(por_pagina, 1) if texto in t]


def linhas_inteiras(texto, inicio, fim):
    """True when, read in order, the page's rows go inicio, fim, inicio,
    fim... : no row ends at the top that began on the page before, none
    begins at the bottom to end on the next."""
    marcas = sorted([(m.start(), 0) for m in re.finditer(re.escape(inicio), texto)] +
                    [(m.start(), 1) for m in re.finditer(re.escape(fim), texto)])
    tipos = [t for _, t in marcas]
    return tipos == [0, 1] * (len(tipos) // 2) and len(tipos) % 2 == 0


def conferir_paginas(doc, por_pagina):
    """What the page breaks must respect; answers the faults found."""
    faltas = []
    total = len(por_pagina)
    itens = doc.get("itens", [])
    # A form that fits one sheet prints on one page; a long item table
    # continues on further pages, with the header frame only on the first.
    if len(itens) <= 10 and total != 1:
        faltas.append("esperada 1 página")
    if len(itens) >= 100 and total < 2:
        faltas.append("esperada mais de 1 página")
    if total > 1:
        repetido = paginas_com(por_pagina, "IDENTIFICAÇÃO DO EMITENTE")[1:]
        if repetido:
            faltas.append(f"cabeçalho repetido nas páginas {repetido}")
        # Items that are all alike (the generated NF-e): on every page each
        # row that begins also ends, and every row is printed.
        codigo, fim = itens[0]["codigo"], itens[0].get("infoAdic", "")
        if fim and all(i["codigo"] == codigo and i.get("infoAdic") == fim for i in itens):
            cortadas = [n for n, t in enumerate(por_pagina, 1)
                        if not linhas_inteiras(t, codigo, fim)]
            if cortadas:
                faltas.append(f"item partido nas páginas {cortadas}")
            impressos = sum(t.count(codigo) for t in por_pagina)
            if impressos != len(itens):
                faltas.append(f"{impressos} de {len(itens)} itens impressos")
    # Blocks kept whole: the first and the last text of each block of the
    # DANFE other than the items (header frame, sections from the title to
    # their last box, receipt stub) must be on one and the same page.
    if doc["tipo"] == "nfe":
        hora = "HORA DA ENTRADA" if doc.get("tipoOperacao") == "0" else "HORA DA SAÍDA"
        blocos = [("IDENTIFICAÇÃO DO EMITENTE", "CHAVE DE ACESSO"),
                  ("DESTINATÁRIO / REMETENTE", hora),
                  ("CÁLCULO DO IMPOSTO", "VALOR TOTAL DA NOTA"),
                  ("TRANSPORTADOR / VOLUMES TRANSPORTADOS", "PESO LÍQUIDO"),
                  ("DADOS ADICIONAIS", "INFORMAÇÕES COMPLEMENTARES", "RESERVADO AO FISCO"),
                  ("RECEBEMOS DE", "DATA DO RECEBIMENTO",
                   "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR")]
        if doc.get("duplicatas"):
            ultima = doc["duplicatas"][-1]
            blocos.append(("FATURA / DUPLICATAS", "Nº " + ultima["numero"]))
        if any(paginas_com(por_pagina, "CÁLCULO DO ISSQN")):
            blocos.append(("CÁLCULO DO ISSQN", "VALOR DO ISSQN"))
        for bloco in blocos:
            onde = [paginas_com(por_pagina, texto) for texto in bloco]
            if any(len(p) != 1 for p in onde) or len({p[0] for p in onde}) != 1:
                faltas.append(f"'{bloco[0]}' partido: páginas {onde}")
    return faltas


# The sheet's bottom edge on the paper: 8 mm margin + 279 mm, in points.
FUNDO_FOLHA = (8 + 279) * 72 / 25.4


def conferir_preenchimento(doc, pdf):
    """A one-page DANFE fills its sheet: the items section takes the free
    height, so the receipt stub ends at the bottom of the sheet and not right
    under the last item."""
    if doc["tipo"] != "nfe":
        return []
    saida = subprocess.run(["pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, "-"],
                           check=True, capture_output=True, text=True).stdout
    fundos = [float(y) for y in re.findall(r'yMax="([\d.]+)">RECEBIMENTO<', saida)]
    if not fundos:
        return ["canhoto ausente da página 1"]
    if max(fundos) < FUNDO_FOLHA - 40:
        return [f"canhoto a {FUNDO_FOLHA - max(fundos):.0f} pt do fim da folha"]
    return []


def conferir(pasta, nomes):
    linhas = [("arquivo", "páginas", "A4", "texto", "observação")]
    ok_geral = True
    for nome in nomes:
        pdf = os.path.join(pasta, nome + ".pdf")
        with open(os.path.join(pasta, nome + ".json"), encoding="utf-8") as f:
            doc = json.load(f)
        obs = []
        if not os.path.exists(pdf):
            linhas.append((nome, "-", "não", "não", "PDF ausente"))
            ok_geral = False
            continue
        total, tamanhos = paginas_pdf(pdf)
        a4 = total > 0 and len(tamanhos) == total and all(t == A4 for t in tamanhos)
        if not a4:
            obs.append("tamanhos " + ",".join(sorted({f"{l}x{a}" for l, a in tamanhos})))

        texto = texto_pdf(pdf)
        chave = " ".join(re.findall(r"\d{1,4}", doc["chave"]))
        procurados = [chave, " ".join(doc["emitente"]["nome"].split()), TITULOS[doc["tipo"]]]
        faltam = [p for p in procurados if p not in texto]
        if faltam:
            obs.append("sem texto: " + "; ".join(faltam))

        por_pagina = [texto_pdf(pdf, p) for p in range(1, total + 1)]
        obs_paginas = conferir_paginas(doc, por_pagina)
        if total == 1:
            obs_paginas += conferir_preenchimento(doc, pdf)
        obs += obs_paginas
        paginas_ok = not obs_paginas
        a_ok = not faltam
        ok = a4 and a_ok and paginas_ok
        ok_geral &= ok
        linhas.append((nome, str(total), "sim" if a4 else "não",
                       "sim" if a_ok else "não", "; ".join(obs) or "ok"))

    larguras = [max(len(l[i]) for l in linhas) for i in range(4)]
    for l in linhas:
        print("  ".join(c.ljust(w) for c, w in zip(l, larguras)) + "  " + l[4])
    return 0 if ok_geral else 1


def main(argv):
    if len(argv) >= 5 and argv[1] == "itens":
        gerar_itens(argv[2], int(argv[3]), argv[4])
        return 0
    if len(argv) >= 3 and argv[1] == "imprimir":
        return imprimir(argv[2:])
    if len(argv) >= 4 and argv[1] == "conferir":
        return conferir(argv[2], argv[3:])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
