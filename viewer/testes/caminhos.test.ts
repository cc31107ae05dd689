// @vitest-environment node
import { readFileSync } from "node:fs";
import { join } from "node:path";
import {
  ehNomeXml,
  juntarCaminho,
  nomeDoCaminho,
  pastaDoCaminho,
  tituloDeImpressao,
  trocarParaPdf,
} from "../src/ponte/caminhos";

// The host checks its copy of these rules against the same table.
const nomes: { casos: { caminho: string; xml: boolean; pdf: string }[] } = JSON.parse(
  readFileSync(join(import.meta.dirname, "..", "..", "tests", "fixtures", "nomes-de-arquivo.json"), "utf8"),
);

describe("caminhos", () => {
  // Where the save dialog starts: the folder of the XML.
  it.each([
    ["/home/ana/notas/nota.xml", "/home/ana/notas"],
    ["/nota.xml", "/"],
    ["C:\\Notas\\nota.xml", "C:\\Notas"],
    ["nota.xml", ""],
  ])("pastaDoCaminho(%s) = %s", (caminho, pasta) => {
    expect(pastaDoCaminho(caminho)).toBe(pasta);
  });

  it.each([
    ["C:\\Notas\\janeiro\\nota.xml", "nota.xml"],
    ["/home/ana/notas/nota.xml", "nota.xml"],
    ["C:\\Notas/misto\\nota.XML", "nota.XML"],
    ["nota.xml", "nota.xml"],
    ["/pasta/", ""],
  ])("nomeDoCaminho(%j) = %j", (caminho, nome) => {
    expect(nomeDoCaminho(caminho)).toBe(nome);
  });

  it.each(nomes.casos)("regra comum com o programa: $caminho", ({ caminho, xml, pdf }) => {
    expect(ehNomeXml(caminho)).toBe(xml);
    expect(trocarParaPdf(caminho)).toBe(pdf);
  });

  it.each([
    ["C:\\Notas\\nota.xml", "C:\\Notas\\nota.pdf"],
    ["/n/nota.XML", "/n/nota.pdf"],
    ["/n/nota.Xml", "/n/nota.pdf"],
    ["/n.xml/nota", "/n.xml/nota.pdf"],
    ["/n/nota.xml.bak", "/n/nota.xml.bak.pdf"],
    ["/n/notaxml", "/n/notaxml.pdf"],
  ])("trocarParaPdf(%j) = %j", (caminho, pdf) => {
    expect(trocarParaPdf(caminho)).toBe(pdf);
  });

  it.each([
    ["/home/ana/pdfs", "a.pdf", "/home/ana/pdfs/a.pdf"],
    ["/home/ana/pdfs/", "a.pdf", "/home/ana/pdfs/a.pdf"],
    ["/home/ana/pdfs//\\/", "a.pdf", "/home/ana/pdfs\\a.pdf"],
    ["C:\\PDFs", "a.pdf", "C:\\PDFs\\a.pdf"],
    ["C:\\PDFs\\\\", "a.pdf", "C:\\PDFs\\a.pdf"],
    ["C:\\", "a.pdf", "C:\\a.pdf"],
    ["C:/Users\\ana/pdfs", "a.pdf", "C:/Users\\ana/pdfs\\a.pdf"],
  ])("juntarCaminho(%j, %j) = %j", (pasta, nome, caminho) => {
    expect(juntarCaminho(pasta, nome)).toBe(caminho);
  });

  it.each([
    ["NF-e 1.234", "NF-e 1.234"],
    ["a/b\\c", "a-b-c"],
    ['cliente: "ACME" <filial>', "cliente- -ACME- -filial-"],
    ["x ?*| y", "x - y"],
    ["  nota  ", "nota"],
    [' \\/ :*?"<>| ', ""],
    ["a / b", "a - b"],
    ["   ", ""],
  ])("tituloDeImpressao(%j) = %j", (nome, titulo) => {
    expect(tituloDeImpressao(nome)).toBe(titulo);
  });
});
