#!/usr/bin/env python3
"""Helper of conferir-formularios.sh.

  conferir_formularios.py itens MODELO.xml N SAIDA.xml [DESCRICAO]
      writes an NF-e whose items are N copies of the first <det> of MODELO,
      numbered nItem 1..N, with DESCRICAO as their description when given
  conferir_formularios.py adicionais MODELO.xml N SAIDA.xml
      writes MODELO with an additional-information text of about N
      characters (words and a few line breaks)
  conferir_formularios.py componentes MODELO.xml N SAIDA.xml
      writes a CT-e whose value has N components (the first of the largest
      value) and long observations, and SAIDA.valores
  conferir_formularios.py extremos MODELO.xml SAIDA.xml
      writes an NF-e or NFC-e whose items are the extreme rows of EXTREMOS
      and SAIDA.valores, the formatted values that must print as whole words
  conferir_formularios.py palavras MODELO.xml SAIDA.xml
      writes MODELO with long unbroken words (a link, a PIX copy-and-paste
      code, a boleto line) in every free text it has: names, addresses,
      item descriptions, additional information, the fisco's notes and the
      CT-e's observations, and SAIDA.palavras with the words, which must
      print whole (broken inside their box, never clipped)
  conferir_formularios.py imprimir PAGINA.html...
      loads each page in WebKitGTK and prints it, like the viewer does, to a
      PDF next to it (PAGINA.pdf): "Print to File" printer, scale 100, on the
      program's paper: A4 portrait with the page setup's margins at 8 mm, or
      for a receipt a strip 80 mm wide as long as the receipt measured (the
      host's script, src/plataforma/gtk/medir_cupom.js), no margins. Needs a
      display (xvfb-run).
  conferir_formularios.py medir PAGINA.html...
      lays each page out in WebKitGTK with the print rules on, at the
      printable width, and writes PAGINA.alturas.json: each block that
      carries its estimated height (data-altura) with its measured height
  conferir_formularios.py alturas PASTA NOME...
      checks PASTA/NOME.alturas.json: no block higher than its estimate, and
      a form's estimates together at most 8 % above its blocks' heights
  conferir_formularios.py imprimir-chromium PAGINA.html...
      prints each page in headless Chromium (DevTools protocol, the page's
      @page size and margins; a receipt's strip set as the web mode's page
      sets it) to PAGINA.chromium.pdf
  conferir_formularios.py motores PASTA NOME...
      compares PASTA/NOME.pdf (WebKitGTK) with PASTA/NOME.chromium.pdf: page
      count and each page's words; then runs the checks of `conferir` on the
      Chromium PDFs
  conferir_formularios.py conferir PASTA NOME...
      checks PASTA/NOME.pdf against PASTA/NOME.json (the document as
      `dorvane-doc json` prints it): A4 pages, the text that must be
      selectable, the sheets (one page each, "FOLHA n/N", the header frame
      and the column titles on every one), the rows and blocks that must not
      be split, and the values of PASTA/NOME.valores when present (each a
      whole word); prints one summary line per file and exits 1 when any
      check fails.

Debian packages: python3-gi gir1.2-webkit2-4.1 gir1.2-gtk-3.0 poppler-utils; chromium
for imprimir-chromium.
"""
import json
import os
import re
import subprocess
import sys
from collections import Counter

# ---- Items -----------------------------------------------------------------


def itens_do_modelo(modelo):
    """The model's text, its <det> matches and the first <det> as written."""
    with open(modelo, encoding="utf-8") as f:
        texto = f.read()
    dets = list(re.finditer(r"[ \t]*<det nItem=\"\d+\">.*?</det>\n", texto, re.S))
    if not dets:
        sys.exit(f"{modelo}: sem <det>")
    return texto, dets, dets[0].group(0)


def gerar_itens(modelo, quantidade, saida, descricao=None):
    texto, dets, primeiro = itens_do_modelo(modelo)
    if descricao is not None:
        primeiro = re.sub(r"<xProd>[^<]*</xProd>", f"<xProd>{descricao}</xProd>", primeiro,
                          count=1)
    novos = "".join(
        re.sub(r'nItem="\d+"', f'nItem="{n}"', primeiro, count=1)
        for n in range(1, quantidade + 1))
    texto = texto[:dets[0].start()] + novos + texto[dets[-1].end():]
    with open(saida, "w", encoding="utf-8") as f:
        f.write(texto)


PALAVRAS = ("Lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod "
            "tempor incididunt ut labore et dolore magna aliqua transporte fiscal "
            "mercadoria conforme pedido entrega").split()


def texto_longo(tamanho):
    partes, n = [], 0
    while n < tamanho:
        p = PALAVRAS[len(partes) % len(PALAVRAS)]
        # a line break now and then, as issuers write them
        if len(partes) % 97 == 96:
            p += ";"
        partes.append(p)
        n += len(p) + 1
    return " ".join(partes)


def gerar_adicionais(modelo, tamanho, saida):
    with open(modelo, encoding="utf-8") as f:
        texto = f.read()
    infcpl = f"<infCpl>{texto_longo(tamanho)}</infCpl>"
    if "<infCpl>" in texto:
        texto = re.sub(r"<infCpl>.*?</infCpl>", infcpl, texto, flags=re.S)
    else:
        texto = texto.replace("<infAdic>", "<infAdic>" + infcpl, 1)
    with open(saida, "w", encoding="utf-8") as f:
        f.write(texto)


def gerar_componentes(modelo, quantidade, saida):
    with open(modelo, encoding="utf-8") as f:
        texto = f.read()
    # the first component carries the largest value a CT-e can hold
    comps = "".join(f"<Comp><xNome>COMPONENTE {n:03d}</xNome>"
                    f"<vComp>{'9999999999.99' if n == 1 else f'{n}.00'}</vComp></Comp>"
                    for n in range(1, quantidade + 1))
    texto = re.sub(r"(</vRec>)\s*(<Comp>.*</Comp>)", lambda m: m.group(1) + comps, texto,
                   count=1, flags=re.S)
    texto = re.sub(r"<xObs>.*?</xObs>", f"<xObs>{texto_longo(6000)}</xObs>", texto, count=1,
                   flags=re.S)
    # as many source documents: NF-e keys that differ in their number
    chaves = "".join(f"<infNFe><chave>3524019876543200015555001{n:09d}1000098768</chave></infNFe>"
                     for n in range(1, quantidade + 1))
    texto = re.sub(r"<infDoc>.*?</infDoc>", f"<infDoc>{chaves}</infDoc>", texto, count=1,
                   flags=re.S)
    with open(saida, "w", encoding="utf-8") as f:
        f.write(texto)
    with open(os.path.splitext(saida)[0] + ".valores", "w", encoding="utf-8") as f:
        f.write("9.999.999.999,99\n")


# Extreme item rows: (code, description, NCM, CFOP, unit, quantity, unit
# value, total, ICMS base, ICMS rate, ICMS value), as the XML writes them,
# with the formatted values that must come out whole.
EXTREMOS = [
    ("C" * 60, "Descrição " * 12, "76151000", "5102", "UNIDAD", "1234567.8901",
     "12345.1234567891", "9999999999.99", "9999999999.99", "18.00", "1799999999.99"),
    ("ABC 123 DEF 456 GHI 789 JKL 012 MNO 345 PQR 678 STU 901 VWX 234", "Parafuso",
     "84839000", "6108", "KG", "0.0001", "0.0000000001", "0.01", "0.01", "4.00", "0.01"),
    ("X12345678901234", "Item de código com quinze caracteres e descrição que ocupa duas linhas",
     "22021000", "5405", "PC", "9999.9999", "999999.9999999999", "9999999.99", "0.00",
     "0.00", "0.00"),
]
# The receipt shows fewer columns and unit values with up to 4 decimals.
VALORES_EXTREMOS_CUPOM = ["1.234.567,8901", "UNIDAD", "12.345,1235", "9.999.999.999,99",
                          "0,0001", "0,01", "9.999,9999", "1.000.000,00", "9.999.999,99"]
VALORES_EXTREMOS = ["76151000", "5102", "UNIDAD", "1.234.567,8901", "12.345,1234567891",
                    "9.999.999.999,99", "1.799.999.999,99", "84839000", "6108", "0,0001",
                    "0,0000000001", "22021000", "5405", "9.999,9999", "999.999,9999999999",
                    "9.999.999,99", "X12345678901234"]


def gerar_extremos(modelo, saida):
    texto, dets, primeiro = itens_do_modelo(modelo)
    novos = ""
    for n, (cod, desc, ncm, cfop, un, q, vun, vprod, vbc, picms, vicms) in enumerate(EXTREMOS, 1):
        d = re.sub(r'nItem="\d+"', f'nItem="{n}"', primeiro, count=1)
        for tag, valor in (("cProd", cod), ("xProd", desc.strip()), ("NCM", ncm),
                           ("CFOP", cfop), ("uCom", un), ("qCom", q), ("vUnCom", vun),
                           ("vProd", vprod), ("uTrib", un), ("qTrib", q), ("vUnTrib", vun)):
            d = re.sub(f"<{tag}>[^<]*</{tag}>", f"<{tag}>{valor}</{tag}>", d, count=1)
        d = re.sub(r"<vBC>[^<]*</vBC>", f"<vBC>{vbc}</vBC>", d, count=1)
        d = re.sub(r"<pICMS>[^<]*</pICMS>", f"<pICMS>{picms}</pICMS>", d, count=1)
        d = re.sub(r"<vICMS>[^<]*</vICMS>", f"<vICMS>{vicms}</vICMS>", d, count=1)
        novos += d
    texto = texto[:dets[0].start()] + novos + texto[dets[-1].end():]
    with open(saida, "w", encoding="utf-8") as f:
        f.write(texto)
    with open(os.path.splitext(saida)[0] + ".valores", "w", encoding="utf-8") as f:
        cupom = "<mod>65</mod>" in texto
        f.write("\n".join(VALORES_EXTREMOS_CUPOM if cupom else VALORES_EXTREMOS) + "\n")


# Words no line breaker can split at a space: what issuers paste into the
# free texts.
PALAVRAS_LONGAS = [
    "https://www.exemplo.com.br/rastreamento/pedido/2024/0001234567890/"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz",
    "00020126580014BR.GOV.BCB.PIX0136123e4567-e12b-12d1-a456-426655440000"
    "5204000053039865802BR5913FULANODETAL6008BRASILIA62070503***63041D3D",
    "34191790010104351004791020150008291070026000",
]


def gerar_palavras(modelo, saida):
    with open(modelo, encoding="utf-8") as f:
        texto = f.read()
    url, pix, boleto = PALAVRAS_LONGAS
    trocas = [
        ("xNome", "NomeSemEspacos" + boleto), ("xLgr", "Rua" + boleto),
        ("xBairro", "Bairro" + boleto[:30]), ("xProd", "Produto " + url),
        ("infCpl", "Pague com PIX: " + pix + " ou acesse " + url),
        ("infAdFisco", "Fisco " + boleto + boleto), ("xObs", "Pague: " + pix + " " + url),
        ("xTexto", url), ("xDescServ", "Servico " + url), ("proPred", url),
        ("xOutCat", boleto), ("xCaracAd", boleto), ("xCaracSer", boleto), ("xCpl", boleto),
        ("natOp", "Venda" + boleto),
    ]
    for tag, valor in trocas:
        # parties' names, not the CT-e's value components
        texto = re.sub(f"(<Comp>\\s*)?<{tag}>[^<]*</{tag}>",
                       lambda m, t=tag, v=valor: m.group(0) if m.group(1) else f"<{t}>{v}</{t}>",
                       texto)
    if "<infAdic>" in texto and "<infAdFisco>" not in texto:
        texto = texto.replace("<infAdic>", f"<infAdic><infAdFisco>Fisco {boleto}</infAdFisco>", 1)
    with open(saida, "w", encoding="utf-8") as f:
        f.write(texto)
    with open(os.path.splitext(saida)[0] + ".palavras", "w", encoding="utf-8") as f:
        f.write("\n".join(PALAVRAS_LONGAS) + "\n")


# ---- Printing ----------------------------------------------------------------

MARGEM_MM = 8.0


# The host's measure of a receipt, run as it runs it.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "plataforma",
                       "gtk", "medir_cupom.js"), encoding="utf-8") as _f:
    MEDIR_CUPOM = _f.read()


def altura_do_cupom_mm(px):
    """The receipt's paper length in mm, as src/regras/papel.cpp gives it
    (None: no receipt, A4)."""
    import math
    if not px or px <= 0 or math.isnan(px) or math.isinf(px):
        return None
    return min(math.ceil(px * 25.4 / 96 + 2), 20000)



def percorrer(paginas, com_a_pagina, prazo_por_pagina=20):
    """Loads each page in a WebKitGTK view and, once its fonts are in, calls
    com_a_pagina(visao, caminho, pronto), which calls pronto(erro=None) when
    it is done with the page. Answers the failures."""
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
        # Every face of the forms' fonts loaded (waiting for document.fonts.ready
        # alone misses a face the layout asked for a moment ago), then one
        # more moment so images are in place.
        def fontes_prontas(v, resultado):
            try:
                v.call_async_javascript_function_finish(resultado)
            except GLib.Error as e:
                falhas.append(f"{estado['atual']}: {e.message}")
            GLib.timeout_add(300, lambda: com_a_pagina(visao, estado["atual"], terminar))

        visao.call_async_javascript_function(
            "const cargas = []; document.fonts.forEach((f) => cargas.push(f.load().catch(() => {})));"
            " await Promise.all(cargas); await document.fonts.ready;", -1, None, None, None, None,
            fontes_prontas)

    visao.connect("load-changed", carregou)
    def falhou_carga(_visao, _evento, uri, erro):
        # "finished" still follows; it skips to the next page.
        falhas.append(f"{uri}: {erro.message}")
        estado["falhou"] = True
        return True

    visao.connect("load-failed", falhou_carga)
    # A print or a load that never ends must not hang the check.
    GLib.timeout_add_seconds(60 + prazo_por_pagina * len(pendentes),
                            lambda: (falhas.append("tempo esgotado"), Gtk.main_quit()))
    GLib.idle_add(proxima)
    Gtk.main()
    return falhas


def imprimir(paginas):
    import gi
    gi.require_version("Gtk", "3.0")
    gi.require_version("WebKit2", "4.1")
    from gi.repository import GLib, Gtk, WebKit2

    def medir_e_imprimir(visao, caminho, terminar):
        # a receipt prints on a strip as long as itself, as the host prints it
        def medido(v, resultado):
            try:
                valor = v.call_async_javascript_function_finish(resultado)
                px = valor.to_double() if valor.is_number() else 0
            except GLib.Error as e:
                terminar(erro=e.message)
                return
            imprimir_atual(visao, caminho, terminar, altura_do_cupom_mm(px))

        visao.call_async_javascript_function(MEDIR_CUPOM, -1, None, None, None, None, medido)
        return False

    def imprimir_atual(visao, caminho, terminar, altura):
        pdf = os.path.splitext(caminho)[0] + ".pdf"
        if os.path.exists(pdf):
            os.remove(pdf)
        ajustes = Gtk.PrintSettings()
        # GTK names its file printer in the user's language.
        ajustes.set_printer(GLib.dgettext("gtk30", "Print to File"))
        ajustes.set(Gtk.PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf")
        ajustes.set(Gtk.PRINT_SETTINGS_OUTPUT_URI, GLib.filename_to_uri(pdf, None))
        ajustes.set_scale(100.0)
        ajustes.set_orientation(Gtk.PageOrientation.PORTRAIT)
        pagina = Gtk.PageSetup()
        if altura is None:
            pagina.set_paper_size(Gtk.PaperSize.new(Gtk.PAPER_NAME_A4))
            margem = MARGEM_MM
        else:
            pagina.set_paper_size(Gtk.PaperSize.new_custom(
                "dorvane-cupom", "Cupom", 80, altura, Gtk.Unit.MM))
            margem = 0
        pagina.set_orientation(Gtk.PageOrientation.PORTRAIT)
        for lado in (pagina.set_top_margin, pagina.set_bottom_margin,
                     pagina.set_left_margin, pagina.set_right_margin):
            lado(margem, Gtk.Unit.MM)
        op = WebKit2.PrintOperation.new(visao)
        op.set_print_settings(ajustes)
        op.set_page_setup(pagina)
        # "failed" comes before "finished" when printing fails.
        erro = []
        op.connect("failed", lambda _o, e: erro.append(e.message))
        op.connect("finished", lambda _o: terminar(erro=erro[0] if erro else None))
        op.print_()
        return False

    falhas = percorrer(paginas, medir_e_imprimir)
    for f in falhas:
        print(f"falha ao imprimir: {f}", file=sys.stderr)
    return 1 if falhas else 0


# Each block that carries its estimated height (data-altura, mm), as WebKit
# lays it out for print (the print rules on, the screen's set aside, for the
# moment of the measure, as the host measures a receipt): [class and title,
# estimate, measured height in mm].
MEDIR_BLOCOS = """
const trocas = [];
for (const folha of document.styleSheets) {
  let regras;
  try {
    regras = folha.cssRules;
  } catch {
    continue;
  }
  for (const r of regras) {
    if (!(r instanceof CSSMediaRule)) continue;
    const m = r.media.mediaText;
    if (/\\bprint\\b/.test(m)) trocas.push([r, m, "all"]);
    else if (/\\bscreen\\b/.test(m)) trocas.push([r, m, "not all"]);
  }
}
for (const [r, , novo] of trocas) r.media.mediaText = novo;
// the printable width of A4 with 8 mm margins, as the print lays the page out
const largura = document.documentElement.style.width;
document.documentElement.style.width = "194mm";
try {
  const mm = 25.4 / 96;
  return JSON.stringify([...document.querySelectorAll("[data-altura]")].map((e) => [
    (e.getAttribute("class") || e.tagName.toLowerCase()) +
      (e.firstElementChild?.tagName === "H2" ? " " + e.firstElementChild.textContent : ""),
    Number(e.dataset.altura),
    e.getBoundingClientRect().height * mm]));
} finally {
  document.documentElement.style.width = largura;
  for (const [r, antigo] of trocas) r.media.mediaText = antigo;
}
"""


def medir(paginas):
    """Writes PAGINA.alturas.json next to each page: its blocks' estimated
    and laid-out heights."""
    from gi.repository import GLib

    def medir_atual(visao, caminho, terminar):
        def medido(v, resultado):
            try:
                valor = v.call_async_javascript_function_finish(resultado).to_string()
            except GLib.Error as e:
                terminar(erro=e.message)
                return
            with open(os.path.splitext(caminho)[0] + ".alturas.json", "w") as f:
                f.write(valor)
            terminar()

        visao.call_async_javascript_function(MEDIR_BLOCOS, -1, None, None, None, None, medido)
        return False

    falhas = percorrer(paginas, medir_atual, prazo_por_pagina=5)
    for f in falhas:
        print(f"falha ao medir: {f}", file=sys.stderr)
    return 1 if falhas else 0


# No estimate may be lower than its block's height (the sheet would overflow
# onto another page); together a form's estimates may exceed its blocks'
# heights only by a little (room lost on every sheet). One block alone may be
# a line higher: the estimates break lines with wider advances than WebKit's
# hinted ones, so a text that just fits may count a line more.
FOLGA_ALTURA_MM = 0.15
EXCESSO_DO_FORMULARIO = 1.08


def conferir_alturas(pasta, nomes):
    """Each block's estimate against its laid-out height; prints the faults
    and answers how many there were."""
    faltas = 0
    for nome in nomes:
        caminho = os.path.join(pasta, nome + ".alturas.json")
        if not os.path.exists(caminho):
            print(f"{nome}: sem medidas")
            faltas += 1
            continue
        with open(caminho, encoding="utf-8") as f:
            blocos = json.load(f)
        for classe, estimada, medida in blocos:
            if estimada + FOLGA_ALTURA_MM < medida:
                print(f"{nome}: {classe}: estimada {estimada:.2f} mm, abaixo da medida"
                      f" {medida:.2f} mm")
                faltas += 1
        estimadas = sum(b[1] for b in blocos)
        medidas = sum(b[2] for b in blocos)
        if estimadas > medidas * EXCESSO_DO_FORMULARIO:
            print(f"{nome}: estimativas somam {estimadas:.1f} mm, {estimadas / medidas - 1:.0%}"
                  f" acima dos {medidas:.1f} mm medidos")
            faltas += 1
    return faltas


def imprimir_chromium(paginas, sufixo=".chromium.pdf"):
    """Prints each page in one headless Chromium, as its print dialog would
    with the page's own @page size and margins, to PAGINA.chromium.pdf. The
    DevTools protocol runs over a pipe (fds 3 and 4, messages ended by NUL),
    so nothing listens on a port and no client library is needed."""
    import base64
    import select
    import tempfile
    import time

    leitura_filho, escrita_nossa = os.pipe()
    leitura_nossa, escrita_filho = os.pipe()
    perfil = tempfile.mkdtemp(prefix="dorvane-chromium-")

    def no_filho():
        # by way of free numbers, should either end already be 3 or 4
        a, b = os.dup(leitura_filho), os.dup(escrita_filho)
        os.dup2(a, 3)
        os.dup2(b, 4)

    navegador = subprocess.Popen(
        [os.environ.get("CHROMIUM", "chromium"), "--headless", "--no-sandbox", "--disable-gpu",
         "--no-first-run", "--no-default-browser-check", "--remote-debugging-pipe",
         f"--user-data-dir={perfil}", "about:blank"],
        pass_fds=(3, 4), preexec_fn=no_filho,
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(leitura_filho)
    os.close(escrita_filho)
    estado = {"id": 0, "resto": b""}

    def receber(limite):
        """The next message, or None past the time limit."""
        while b"\0" not in estado["resto"]:
            if not select.select([leitura_nossa], [], [], max(0.0, limite - time.monotonic()))[0]:
                return None
            bloco = os.read(leitura_nossa, 1 << 20)
            if not bloco:
                raise RuntimeError("o Chromium fechou o canal")
            estado["resto"] += bloco
        mensagem, estado["resto"] = estado["resto"].split(b"\0", 1)
        return json.loads(mensagem)

    def chamar(metodo, sessao=None, prazo=60, **parametros):
        estado["id"] += 1
        pedido = {"id": estado["id"], "method": metodo, "params": parametros}
        if sessao:
            pedido["sessionId"] = sessao
        os.write(escrita_nossa, json.dumps(pedido).encode() + b"\0")
        limite = time.monotonic() + prazo
        while True:
            m = receber(limite)
            if m is None:
                raise RuntimeError(f"{metodo}: tempo esgotado")
            if m.get("id") == estado["id"]:
                if "error" in m:
                    raise RuntimeError(f"{metodo}: {m['error'].get('message')}")
                return m.get("result", {})
            eventos.append(m)

    def esperar_evento(metodo, sessao, prazo=60):
        limite = time.monotonic() + prazo
        while True:
            for i, m in enumerate(eventos):
                if m.get("method") == metodo and m.get("sessionId") == sessao:
                    del eventos[i]
                    return m
            m = receber(limite)
            if m is None:
                raise RuntimeError(f"{metodo}: tempo esgotado")
            eventos.append(m)

    eventos = []
    falhas = []
    try:
        alvo = chamar("Target.createTarget", url="about:blank")["targetId"]
        sessao = chamar("Target.attachToTarget", targetId=alvo, flatten=True)["sessionId"]
        chamar("Page.enable", sessao)
        for pagina in paginas:
            pagina = os.path.abspath(pagina)
            try:
                eventos.clear()
                chamar("Page.navigate", sessao, url="file://" + pagina)
                esperar_evento("Page.loadEventFired", sessao)
                # The same wait as the WebKitGTK print: every face loaded.
                chamar("Runtime.evaluate", sessao, awaitPromise=True, expression=(
                    "(async () => { const cargas = [];"
                    " document.fonts.forEach((f) => cargas.push(f.load().catch(() => {})));"
                    " await Promise.all(cargas); await document.fonts.ready; })()"))
                # A receipt's paper, as the page sets it in a browser
                # (viewer/src/ponte/papel.ts) from the host's measure.
                px = chamar("Runtime.evaluate", sessao, awaitPromise=True, returnByValue=True,
                            expression="(async () => {" + MEDIR_CUPOM + "})()")
                altura = altura_do_cupom_mm(px.get("result", {}).get("value", 0))
                if altura is not None:
                    chamar("Runtime.evaluate", sessao, expression=(
                        "{ const s = document.createElement('style');"
                        f" s.textContent = '@page {{ size: 80mm {altura}mm; margin: 0; }}';"
                        " document.head.append(s); }"))
                pdf = chamar("Page.printToPDF", sessao, prazo=120, preferCSSPageSize=True,
                             printBackground=False, displayHeaderFooter=False)["data"]
                with open(os.path.splitext(pagina)[0] + sufixo, "wb") as f:
                    f.write(base64.b64decode(pdf))
            except RuntimeError as e:
                falhas.append(f"{pagina}: {e}")
    except RuntimeError as e:
        falhas.append(str(e))
    finally:
        os.close(escrita_nossa)
        try:
            navegador.wait(timeout=10)
        except subprocess.TimeoutExpired:
            navegador.kill()
            navegador.wait()
        os.close(leitura_nossa)
        subprocess.run(["rm", "-rf", perfil], check=False)
    for f in falhas:
        print(f"falha ao imprimir no Chromium: {f}", file=sys.stderr)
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


def texto_pdf_corrido(pdf, pagina):
    """One page's text in reading order, blocks kept together."""
    saida = subprocess.run(["pdftotext", "-enc", "UTF-8", "-f", str(pagina), "-l", str(pagina),
                            pdf, "-"], check=True, capture_output=True, text=True).stdout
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


def chave_agrupada(chave):
    return " ".join(chave[i:i + 4] for i in range(0, len(chave), 4))


def vias_do_cupom(doc):
    """The copies a receipt prints: an offline one (tpEmis 9) the shop's too."""
    if doc.get("tipoEmissao") == "9":
        return ["Via consumidor", "Via estabelecimento"]
    return ["Via consumidor"]


def conferir_cupom(doc, por_pagina):
    """The receipt: one page per copy (its paper as long as the receipt),
    each naming its copy and, for rows all alike and long (the generated
    NFC-e), printing every row once and whole."""
    faltas = []
    vias = vias_do_cupom(doc)
    if len(por_pagina) != len(vias):
        return [f"{len(por_pagina)} páginas para {len(vias)} vias"]
    itens = doc.get("itens", [])
    palavras = itens[0].get("descricao", "").split() if itens else []
    iguais = len(itens) >= 10 and len(palavras) >= 3 and all(
        i.get("descricao") == itens[0]["descricao"] for i in itens)
    for n, (t, via) in enumerate(zip(por_pagina, vias), 1):
        if via not in t:
            faltas.append(f"página {n} sem '{via}'")
        if iguais:
            fim = palavras[-1]
            impressos = len(re.findall(r"(?<!\S)" + re.escape(fim) + r"(?!\S)", t))
            if impressos != len(itens):
                faltas.append(f"página {n}: {impressos} de {len(itens)} itens impressos")
    return faltas


def conferir_paginas(doc, por_pagina, corridos):
    """What the sheets and page breaks must respect; answers the faults
    found."""
    faltas = []
    total = len(por_pagina)
    itens = doc.get("itens", [])
    curto = len(doc.get("infoComplementar", "") + doc.get("infoFisco", "")) < 1000
    if doc["tipo"] == "nfce":
        return conferir_cupom(doc, por_pagina)
    if len(itens) <= 10 and total != 1 and doc["tipo"] != "cte" and curto:
        faltas.append("esperada 1 página")
    if len(itens) >= 100 and total < 2:
        faltas.append("esperada mais de 1 página")
    # Each sheet is one page and carries "FOLHA n/N" with N the page count,
    # the header frame with the grouped key (read in text order: it may wrap
    # between groups) and, on the DANFE, the item table's column titles.
    if doc["tipo"] in ("nfe", "cte"):
        chave = chave_agrupada(doc["chave"])
        for n, t in enumerate(por_pagina, 1):
            procurados = [f"FOLHA {n}/{total}", "IDENTIFICAÇÃO DO EMITENTE", "CHAVE DE ACESSO"]
            if doc["tipo"] == "nfe":
                procurados.append("NATUREZA DA OPERAÇÃO")
                # a sheet after the last items holds only the rest of the
                # additional data
                if n == 1 or "(CONTINUAÇÃO)" not in t:
                    procurados += ["DADOS DOS PRODUTOS / SERVIÇOS", "QUANT", "NCM/SH", "CFOP"]
            faltam = [p for p in procurados if p not in t]
            if chave not in corridos[n - 1]:
                faltam.append(chave)
            if faltam:
                faltas.append(f"página {n} sem {faltam}")
    if total > 1 and itens:
        # Items that are all alike (the generated NF-e): on every page each
        # row that begins also ends, and every row is printed once.
        codigo, fim = itens[0]["codigo"], itens[0].get("infoAdic", "")
        if fim and all(i["codigo"] == codigo and i.get("infoAdic") == fim for i in itens):
            cortadas = [n for n, t in enumerate(por_pagina, 1)
                        if not linhas_inteiras(t, codigo, fim)]
            if cortadas:
                faltas.append(f"item partido nas páginas {cortadas}")
            impressos = sum(t.count(codigo) for t in por_pagina)
            if impressos != len(itens):
                faltas.append(f"{impressos} de {len(itens)} itens impressos")
    if doc["tipo"] == "cte" and doc.get("componentes"):
        # Every component once, and the total line after the last. A name is
        # whole words followed by its value: "FRETAMENTO" in a label's "TIPO
        # DE FRETAMENTO" is not the component.
        nomes = [c["nome"] for c in doc["componentes"]]
        tudo = " ".join(por_pagina)
        ausentes = [n for n in nomes
                    if len(re.findall(r"(?<!\S)" + re.escape(n) + r" [\d.]*,\d\d(?!\S)",
                                      tudo)) != 1]
        if ausentes:
            faltas.append(f"componentes ausentes ou repetidos: {ausentes[:5]}")
    if doc["tipo"] == "cte" and doc.get("documentos"):
        # Every source document's key once, in groups of four.
        tudo = " ".join(por_pagina)
        chaves = [" ".join(d["chave"][i:i + 4] for i in range(0, len(d["chave"]), 4))
                  for d in doc["documentos"] if d.get("chave")]
        ausentes = [c for c in chaves if tudo.count(c) != 1]
        if ausentes:
            faltas.append(f"documentos ausentes ou repetidos: {ausentes[:3]}")
    # Blocks kept whole: the first and the last text of each block of the
    # DANFE other than the items (sections from the title to their last box,
    # receipt stub) must be on one and the same page; the additional data may
    # continue on the next sheet, each part with its column labels.
    if doc["tipo"] == "nfe":
        hora = "HORA DA ENTRADA" if doc.get("tipoOperacao") == "0" else "HORA DA SAÍDA"
        blocos = [("DESTINATÁRIO / REMETENTE", hora),
                  ("CÁLCULO DO IMPOSTO", "VALOR TOTAL DA NOTA"),
                  ("TRANSPORTADOR / VOLUMES TRANSPORTADOS", "PESO LÍQUIDO"),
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
        if paginas_com(por_pagina, "DESTINATÁRIO / REMETENTE") != [1]:
            faltas.append("destinatário fora da folha 1")
        if paginas_com(por_pagina, "RECEBEMOS DE") != [1]:
            faltas.append("canhoto fora da folha 1")
        # on sheet 1, and what did not fit there after the last items
        adicionais = paginas_com(por_pagina, "DADOS ADICIONAIS")
        resto = adicionais[1:]
        if adicionais[:1] != [1] or (resto and resto != list(range(resto[0], total + 1))):
            faltas.append(f"dados adicionais nas páginas {adicionais}")
        for n in adicionais:
            t = por_pagina[n - 1]
            if "INFORMAÇÕES COMPLEMENTARES" not in t or "RESERVADO AO FISCO" not in t:
                faltas.append(f"dados adicionais partidos na página {n}")
    return faltas


def palavra_inteira(texto, valor):
    return re.search(r"(?<!\S)" + re.escape(valor) + r"(?!\S)", texto) is not None


def conferir_valores(pasta, nome, por_pagina):
    """Each value listed in NOME.valores is one whole word of the printed
    text: no number was broken across lines."""
    arquivo = os.path.join(pasta, nome + ".valores")
    if not os.path.exists(arquivo):
        return []
    with open(arquivo, encoding="utf-8") as f:
        valores = [v for v in f.read().splitlines() if v]
    tudo = "\n".join(por_pagina)
    partidos = [v for v in valores if not palavra_inteira(tudo, v)]
    return [f"valores partidos: {partidos}"] if partidos else []


def sem_espacos(texto):
    return "".join(texto.split())


def conferir_palavras(pasta, nome, pdf, doc):
    """Each word listed in NOME.palavras prints whole, though broken across
    lines, and an A4 form keeps its width: a word wider than its box used to
    shrink the whole form to fit the paper."""
    arquivo = os.path.join(pasta, nome + ".palavras")
    if not os.path.exists(arquivo):
        return []
    with open(arquivo, encoding="utf-8") as f:
        palavras = [p for p in f.read().splitlines() if p]
    # pdftotext joins a line that ends in a hyphen to the next without it
    tudo = sem_espacos(texto_pdf(pdf)).replace("-", "")
    obs = [f"palavra cortada: {p[:20]}…" for p in palavras if p.replace("-", "") not in tudo]
    if doc["tipo"] in ("nfe", "cte"):
        caixas = subprocess.run(["pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, "-"],
                                check=True, capture_output=True, text=True).stdout
        direita = max((float(x) for x in re.findall(r'xMax="([\d.]+)"', caixas)), default=0)
        # the right block of the header frame ends near the sheet's 202 mm
        if direita < 180 * 72 / 25.4:
            obs.append(f"formulário encolhido: o texto acaba em {direita * 25.4 / 72:.0f} mm")
    return obs


# The sheet's bottom edge on the paper: 8 mm margin + 279 mm, in points.
FUNDO_FOLHA = (8 + 279) * 72 / 25.4


def conferir_preenchimento(doc, pdf):
    """The DANFE's first sheet fills its page: the items section takes the
    free height, so the receipt stub ends at the bottom of the sheet and not
    right under the last item."""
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


# The receipt's paper: 80 mm wide, in points; the blank under its last text
# at most the QR code's height and the paper's margins (the QR code may be
# the last block).
LARGURA_CUPOM = 227
SOBRA_CUPOM = 45 * 72 / 25.4


def conferir_faixa(pdf, tamanhos):
    """The receipt's pages: the strip's width, no longer than the receipt."""
    faltas = []
    for n, (largura, altura) in enumerate(tamanhos, 1):
        if largura != LARGURA_CUPOM:
            faltas.append(f"página {n} com {largura} pt de largura")
            continue
        saida = subprocess.run(["pdftotext", "-bbox", "-f", str(n), "-l", str(n), pdf, "-"],
                               check=True, capture_output=True, text=True).stdout
        fundos = [float(y) for y in re.findall(r'yMax="([\d.]+)"', saida)]
        if fundos and altura - max(fundos) > SOBRA_CUPOM:
            faltas.append(f"página {n}: {altura - max(fundos):.0f} pt em branco no fim")
        # A long word (a link, a PIX code) breaks inside the strip's 3 mm.
        direita = max((float(x) for x in re.findall(r'xMax="([\d.]+)"', saida)), default=0)
        if direita > largura - 2 * 72 / 25.4:
            faltas.append(f"página {n}: texto até {direita:.0f} pt, além da margem")
    return faltas


def conferir_pdf(pasta, nome, sufixo=".pdf"):
    """The checks of one PDF: its page count and line of the summary, and
    whether it passed."""
    pdf = os.path.join(pasta, nome + sufixo)
    with open(os.path.join(pasta, nome + ".json"), encoding="utf-8") as f:
        doc = json.load(f)
    obs = []
    if not os.path.exists(pdf):
        return 0, (nome, "-", "não", "não", "PDF ausente"), False
    total, tamanhos = paginas_pdf(pdf)
    if doc["tipo"] == "nfce":
        # The "A4" column then says the receipt's paper is right.
        faixa = conferir_faixa(pdf, tamanhos)
        obs += faixa
        a4 = total > 0 and len(tamanhos) == total and not faixa
    else:
        a4 = total > 0 and len(tamanhos) == total and all(t == A4 for t in tamanhos)
    if not a4:
        obs.append("tamanhos " + ",".join(sorted({f"{l}x{a}" for l, a in tamanhos})))

    texto = texto_pdf(pdf)
    chave = " ".join(re.findall(r"\d{1,4}", doc["chave"]))
    # pdftotext drops a hyphen that ends a line ("HOMOLOGACAO -" wrapped
    # before "SEM VALOR" reads "HOMOLOGACAO SEM VALOR"), and the issuer's name
    # may be a long word broken across lines.
    corrido = re.sub(r"[\s-]", "", texto)
    procurados = [chave, doc["emitente"]["nome"], TITULOS[doc["tipo"]]]
    faltam = [p for p in procurados if re.sub(r"[\s-]", "", p) not in corrido]
    if faltam:
        obs.append("sem texto: " + "; ".join(faltam))

    por_pagina = [texto_pdf(pdf, p) for p in range(1, total + 1)]
    corridos = [texto_pdf_corrido(pdf, p) for p in range(1, total + 1)]
    obs_paginas = (conferir_paginas(doc, por_pagina, corridos) +
                   conferir_valores(pasta, nome, por_pagina))
    obs_paginas += conferir_preenchimento(doc, pdf)
    obs_paginas += conferir_palavras(pasta, nome, pdf, doc)
    obs += obs_paginas
    ok = a4 and not faltam and not obs_paginas
    return total, (nome, str(total), "sim" if a4 else "não", "não" if faltam else "sim",
                   "; ".join(obs) or "ok"), ok


def imprimir_tabela(linhas):
    larguras = [max(len(l[i]) for l in linhas) for i in range(len(linhas[0]) - 1)]
    for l in linhas:
        print("  ".join(c.ljust(w) for c, w in zip(l, larguras)) + "  " + l[-1])


def conferir(pasta, nomes):
    linhas = [("arquivo", "páginas", "A4", "texto", "observação")]
    ok_geral = True
    for nome in nomes:
        _, linha, ok = conferir_pdf(pasta, nome)
        ok_geral &= ok
        linhas.append(linha)
    imprimir_tabela(linhas)
    return 0 if ok_geral else 1


def palavras_por_pagina(pdf):
    saida = subprocess.run(["pdftotext", "-enc", "UTF-8", "-layout", pdf, "-"], check=True,
                           capture_output=True, text=True).stdout
    return [p.split() for p in saida.split("\f")[:-1]]


def so_cortadas(webkit, chromium):
    """True when the words of a page differ only by words that WebKitGTK
    printed shorter, a beginning of Chromium's."""
    so_w = list((Counter(webkit) - Counter(chromium)).elements())
    so_c = list((Counter(chromium) - Counter(webkit)).elements())
    if len(so_w) != len(so_c):
        return False
    for w in so_w:
        par = next((c for c in so_c if c.startswith(w)), None)
        if par is None:
            return False
        so_c.remove(par)
    return True


def motores(pasta, nomes):
    """WebKitGTK's PDF (NOME.pdf) against Chromium's (NOME.chromium.pdf):
    the same page count and, page by page, the same words. Each engine
    measures text its own way, so a word may land on another line and a
    long word broken between characters may break elsewhere: a page with
    the same words in another order, or the same letters, counts as equal
    and is reported as such; so does a word wider than its box, which
    Chromium's PDF carries whole and WebKitGTK's without the glyphs hidden.
    Both PDFs then go through the checks of `conferir` (sheets, rows and
    blocks kept whole, values whole): Chromium's must pass each one that
    WebKitGTK's passes."""
    linhas = [("arquivo", "WebKitGTK", "Chromium", "texto", "conferências")]
    ok_geral = True
    for nome in nomes:
        webkit = os.path.join(pasta, nome + ".pdf")
        chromium = os.path.join(pasta, nome + ".chromium.pdf")
        if not os.path.exists(webkit) or not os.path.exists(chromium):
            linhas.append((nome, "-", "-", "-", "PDF ausente"))
            ok_geral = False
            continue
        a, b = palavras_por_pagina(webkit), palavras_por_pagina(chromium)
        if len(a) != len(b):
            texto = "outra contagem de páginas"
        else:
            ordem = [n for n, (x, y) in enumerate(zip(a, b), 1) if x != y]
            diferentes = [n for n in ordem if sorted(a[n - 1]) != sorted(b[n - 1])]
            # a word broken between characters (a long address) may break
            # elsewhere: the same letters are still the same text
            quebras = [n for n in diferentes
                       if sorted("".join(a[n - 1])) == sorted("".join(b[n - 1]))]
            diferentes = [n for n in diferentes if n not in quebras]
            # a word wider than its box is clipped: Chromium keeps the hidden
            # glyphs in the PDF, WebKitGTK leaves out those hidden whole
            cortes = [n for n in diferentes if so_cortadas(a[n - 1], b[n - 1])]
            diferentes = [n for n in diferentes if n not in cortes]
            if diferentes:
                n = diferentes[0]
                so_webkit = sorted((Counter(a[n - 1]) - Counter(b[n - 1])).elements())[:4]
                so_chromium = sorted((Counter(b[n - 1]) - Counter(a[n - 1])).elements())[:4]
                texto = (f"difere nas páginas {diferentes}: só WebKitGTK {so_webkit},"
                         f" só Chromium {so_chromium}")
            elif quebras or cortes:
                texto = "igual ("
                if quebras:
                    texto += f"palavras quebradas em outro ponto nas páginas {quebras}"
                if cortes:
                    texto += ", " if quebras else ""
                    texto += f"palavra cortada na borda da caixa nas páginas {cortes}"
                texto += ")"
            elif ordem:
                texto = f"igual (outra ordem nas páginas {ordem})"
            else:
                texto = "igual"
        # The checks were written for the generated documents: a sample may
        # miss one in both engines. Chromium must fail none that WebKitGTK
        # passes.
        _, linha_w, ok_w = conferir_pdf(pasta, nome)
        _, linha_c, ok_c = conferir_pdf(pasta, nome, ".chromium.pdf")
        if ok_c or not ok_w and linha_c[4] == linha_w[4]:
            conferencias = "ok" if ok_c else f"as mesmas faltas: {linha_c[4]}"
            ok = True
        else:
            conferencias = f"Chromium: {linha_c[4]}; WebKitGTK: {linha_w[4]}"
            ok = False
        ok = ok and len(a) == len(b) and texto.startswith("igual")
        ok_geral &= ok
        linhas.append((nome, str(len(a)), str(len(b)), texto, conferencias))
    imprimir_tabela(linhas)
    return 0 if ok_geral else 1


def main(argv):
    if len(argv) >= 5 and argv[1] == "itens":
        gerar_itens(argv[2], int(argv[3]), argv[4], argv[5] if len(argv) >= 6 else None)
        return 0
    if len(argv) >= 5 and argv[1] == "adicionais":
        gerar_adicionais(argv[2], int(argv[3]), argv[4])
        return 0
    if len(argv) >= 5 and argv[1] == "componentes":
        gerar_componentes(argv[2], int(argv[3]), argv[4])
        return 0
    if len(argv) >= 4 and argv[1] == "extremos":
        gerar_extremos(argv[2], argv[3])
        return 0
    if len(argv) >= 4 and argv[1] == "palavras":
        gerar_palavras(argv[2], argv[3])
        return 0
    if len(argv) >= 3 and argv[1] == "imprimir":
        return imprimir(argv[2:])
    if len(argv) >= 3 and argv[1] == "medir":
        return medir(argv[2:])
    if len(argv) >= 4 and argv[1] == "alturas":
        return 1 if conferir_alturas(argv[2], argv[3:]) else 0
    if len(argv) >= 3 and argv[1] == "imprimir-chromium":
        return imprimir_chromium(argv[2:])
    if len(argv) >= 4 and argv[1] == "motores":
        return motores(argv[2], argv[3:])
    if len(argv) >= 4 and argv[1] == "conferir":
        return conferir(argv[2], argv[3:])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
